/*
 * A process-wide manager that scans the program's "font" folder for SHX files, sorts them into
 * regular and big fonts by their parsed header, and loads parsers by file name on demand. The name
 * lists are built lazily: each list query rescans only when the folder path differs from the last
 * one scanned, and rescan forces that by forgetting the path. Loaded parsers are owned and cached
 * by name until release, and survive rescans.
 */
#include "MkShxFontManager.h"

#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkRegBigFontShxParser.h"
#include "MkShxParser.h"

#include <QDir>
#include <QFileInfo>

MK_LOGGING_CATEGORY(MkShxFontManager)

namespace {
// Picks fonts that can stand as a default: true only when every uppercase letter A to Z has a
// glyph.
bool holdsLetters(const MkShxParser &font)
{
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
        if (!font.hasGlyph(letter))
            return false;
    }
    return true;
}
} // namespace

MkShxFontManager *MkShxFontManager::s_this = nullptr;

MkShxFontManager::MkShxFontManager() = default;

MkShxFontManager::~MkShxFontManager()
{
    // The manager owns every parser getFont made.
    for (auto &entry : parsers)
        delete entry.second;
}

MkShxFontManager *MkShxFontManager::getInstance()
{
    if (!s_this)
        s_this = new MkShxFontManager();
    return s_this;
}

// Pointers handed out by getFont are deleted here; the next getInstance starts empty and scans
// again.
void MkShxFontManager::release()
{
    delete s_this;
    s_this = nullptr;
}

void MkShxFontManager::rescan()
{
    getInstance()->scannedFolder.clear();
}

const std::vector<std::string> &MkShxFontManager::regFonts()
{
    MkShxFontManager *manager = getInstance();
    manager->scanOnce();
    return manager->regFontNames;
}

const std::vector<std::string> &MkShxFontManager::bigFonts()
{
    MkShxFontManager *manager = getInstance();
    manager->scanOnce();
    return manager->bigFontNames;
}

void MkShxFontManager::scanOnce()
{
    const std::string folder = MkProgramFolder::filePath(QStringLiteral("font")).toLocal8Bit().toStdString();
    if (folder == scannedFolder)
        return;
    scannedFolder = folder;
    findFontFile();
}

// Tries the letter fonts in scan order, smallest file first, and returns the first that skips none
// of text; otherwise the first letter font, or an empty string when none exists.
std::string MkShxFontManager::defaultRegFont(const std::wstring &text)
{
    MkShxFontManager *manager = getInstance();
    // Called only to make sure the folder has been scanned.
    regFonts();
    for (const std::string &name : manager->letterFontNames) {
        // Regular font alone, no big font, so skippedCharacters counts what this font lacks.
        MkRegBigFontShxParser alone(name.c_str(), nullptr);
        alone.getTextExtent(text.c_str());
        if (alone.skippedCharacters() == 0)
            return name;
    }
    return manager->letterFontNames.empty() ? std::string() : manager->letterFontNames.front();
}

// A cached parser is returned as it stands: height applies only when the parser is first made. One
// whose init fails is still cached and returned, after a warning.
MkShxParser *MkShxFontManager::getFont(std::string name, int height)
{
    MkShxFontManager *manager = getInstance();
    const auto cached = manager->parsers.find(name);
    if (cached != manager->parsers.end())
        return cached->second;
    const auto path = manager->paths.find(name);
    // Names not found by the last scan give nullptr and are not cached.
    if (path == manager->paths.end())
        return nullptr;

    MkShxParser *parser = new MkShxParser();
    if (!parser->init(path->second.c_str()))
        qCWarning(lcMk) << "font" << QString::fromLocal8Bit(name.c_str())
                        << "not loaded:" << QString::fromLocal8Bit(parser->getErrorString().c_str());
    parser->setTextHeight(height);
    manager->parsers[name] = parser;
    return parser;
}

void MkShxFontManager::findFontFile()
{
    regFontNames.clear();
    bigFontNames.clear();
    letterFontNames.clear();
    paths.clear();

    QDir folder(MkProgramFolder::filePath(QStringLiteral("font")));
    // Hidden files are included, symlinks excluded; Size with Reversed lists the smallest files
    // first, which fixes the order of every name list.
    const QFileInfoList entries = folder.entryInfoList(
            QStringList{ QStringLiteral("*.shx") }, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
            QDir::Size | QDir::Reversed);
    for (const QFileInfo &entry : entries) {
        const std::string path = entry.filePath().toLocal8Bit().toStdString();
        const std::string name = entry.fileName().toLocal8Bit().toStdString();
        MkShxParser parser(path.c_str());
        if (parser.isDamaged()) {
            qCWarning(lcMk) << "font left out:" << QString::fromLocal8Bit(parser.getErrorString().c_str());
            continue;
        }
        switch (parser.GetType()) {
        case SHX_SHAPES:
        case SHX_UNIFONT:
        case SHX_SHAPES_NOHEAD:
            regFontNames.push_back(name);
            if (holdsLetters(parser))
                letterFontNames.push_back(name);
            break;
        case SHX_BIGFONT:
            bigFontNames.push_back(name);
            break;
        default:
            qCWarning(lcMk) << "font file of unknown kind:" << entry.filePath();
            break;
        }
        // Every undamaged file gets a path, even of unknown kind, so getFont can still load it.
        paths[name] = path;
    }
    qCDebug(lcMk) << "font scan:" << regFontNames.size() << "regular," << bigFontNames.size() << "big";
}
