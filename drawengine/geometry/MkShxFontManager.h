#ifndef MKSHXFONTMANAGER_H
#define MKSHXFONTMANAGER_H

#include "MkDrawEngineLibGlobal.h"

#include <map>
#include <string>
#include <vector>

class MkShxParser;

// The SHX fonts of the program's "font" folder, sorted into regular and big
// fonts, with one shared parser per file name.
class MKDRAWENGINELIB_EXPORT MkShxFontManager
{
public:
    static MkShxFontManager *getInstance();
    static void release();
    // Files may have come into the font folder or gone: the next lookup
    // scans it again.
    static void rescan();

    // File names of the regular fonts (shapes and unifont files). The folder
    // is scanned once (again when the program folder moved, or after
    // rescan): a folder without big fonts, or without any, is not scanned at
    // every lookup.
    static const std::vector<std::string> &regFonts();
    // File names of the big fonts.
    static const std::vector<std::string> &bigFonts();

    // The font a new text starts with: the first regular font that holds
    // the letters A to Z and every character of text, else the first that
    // holds the letters; empty when none does.
    static std::string defaultRegFont(const std::wstring &text = std::wstring());

    // The shared parser of a scanned file name, loaded with text height
    // |height| on first use; null for a name the last scan did not record.
    static MkShxParser *getFont(std::string name, int height);

private:
    MkShxFontManager();
    ~MkShxFontManager();
    MkShxFontManager(const MkShxFontManager &) = delete;
    MkShxFontManager &operator=(const MkShxFontManager &) = delete;

    // Scans the font folder unless the scan of that folder is known.
    void scanOnce();
    void findFontFile();

    static MkShxFontManager *s_this;

    std::map<std::string, MkShxParser *> parsers;
    std::vector<std::string> regFontNames;
    std::vector<std::string> bigFontNames;
    std::vector<std::string> letterFontNames;
    std::map<std::string, std::string> paths;
    // The folder the last scan read; empty before the first.
    std::string scannedFolder;
};

#endif // MKSHXFONTMANAGER_H
