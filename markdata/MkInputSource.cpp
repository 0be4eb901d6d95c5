/*
 * Gets the text of each mark from the operator. update asks through the function setPrompt
 * installed for every input source, or else through a modal dialog titled and labelled with the
 * tip, and keeps the answer as the text. getNext previews that answer, or the tip while the answer
 * is empty.
 */
#include "MkInputSource.h"

#include "MkLogging.h"

#include <QApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>

MK_LOGGING_CATEGORY(MkInputSource)

namespace {
// One process-wide prompt shared by every input source; it is empty until setPrompt assigns one,
// and assigning an empty function empties it again.
MkInputSource::Prompt &promptOverride()
{
    static MkInputSource::Prompt prompt;
    return prompt;
}

QString askOperator(const QString &tip)
{
    if (promptOverride())
        return promptOverride()(tip);
    // Without a widget application or a screen nobody can answer: treat as cancelled.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qCWarning(lcMk) << "no operator to answer the prompt" << tip;
        return QString();
    }
    return QInputDialog::getText(nullptr, tip, tip, QLineEdit::Normal, QString(), nullptr,
                                 Qt::WindowFlags(), Qt::InputMethodHints(0xffff));
}
} // namespace

MkInputSource::MkInputSource() = default;

MkInputSource::~MkInputSource() = default;

MkAbstractDataSource *MkInputSource::clone()
{
    return new MkInputSource(*this);
}

void MkInputSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    stream << m_tip;
}

// Reads into a copy so that a failed read leaves this source as it was; the copy is assigned back
// only after the base record and the tip have both been read with the stream still Ok.
bool MkInputSource::load(QDataStream &stream)
{
    MkInputSource loaded(*this);
    if (!loaded.MkAbstractDataSource::load(stream))
        return false;
    stream >> loaded.m_tip;
    if (stream.status() != QDataStream::Ok)
        return false;
    *this = loaded;
    return true;
}

const QString &MkInputSource::update()
{
    m_text = askOperator(m_tip);
    return m_text;
}

const QString &MkInputSource::getNext()
{
    return m_text.isEmpty() ? m_tip : m_text;
}

QString MkInputSource::getType() const
{
    return QStringLiteral("Input");
}

const QString &MkInputSource::getRule()
{
    m_rule = m_tip;
    return m_rule;
}

QString MkInputSource::getTip() const
{
    return m_tip;
}

void MkInputSource::setTip(const QString &tip)
{
    m_tip = tip;
}

void MkInputSource::setPrompt(const Prompt &prompt)
{
    promptOverride() = prompt;
}
