#ifndef MKTEXTSHAPEBASE_H
#define MKTEXTSHAPEBASE_H

#include "MkShapeBase.h"

#include <QByteArray>
#include <QString>

#include <optional>

class MkVariantText;

// A shape that draws a text: the text itself, the fixed text the editor
// restores, and an owned variable text that replaces the text at marking
// time while it is enabled and holds a source (without one the fixed text
// stands). Base of the text and 2D-code shapes.
class MKDRAWENGINELIB_EXPORT MkTextShapeBase : public MkShapeBase
{
public:
    MkTextShapeBase();
    // Clones the variable text; the copy's reserved value is -1.
    MkTextShapeBase(const MkTextShapeBase &other);
    MkTextShapeBase &operator=(const MkTextShapeBase &other);
    ~MkTextShapeBase() override;

    QString text() const override;

    // The shape record, flag, text, fixed text, reserved value and the
    // variable text. load replaces the variable text.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

    // Where the text shown and the variable text stand in a record read by
    // loadText, as positions of the stream's device: [begin, end).
    struct RecordParts
    {
        qint64 shownBegin = -1;
        qint64 shownEnd = -1;
        qint64 variantBegin = -1;
        qint64 variantEnd = -1;
    };
    // What load reads of this class's record, with where its parts stand
    // noted when the stream's device tells positions; a subclass's own
    // fields after it are left unread.
    void loadText(QDataStream &stream, RecordParts *parts = nullptr);
    // record, a record of this class as a document holds it (parts: where
    // loadText found its text part in it), with variantText (a variable
    // text's record) in place of its variable text and showing shown, or
    // the text it shows without shown; every other byte as record holds it.
    // A class that keeps what follows from its text after the text part (a
    // code's own text and modules) makes that anew for shown, as its save
    // writes it.
    virtual QByteArray splicedRecord(const QByteArray &record, const RecordParts &parts, const QByteArray &variantText,
                                     const std::optional<QString> &shown) const;

    // With the variable text enabled: advances it for this mark and takes
    // its value as the text; without a source the fixed text.
    virtual void fromVariantTextUpdateText();
    // The variable text gives back what the last of those took, for a mark
    // that was never sent (MkVariantText::giveBack); the text stays.
    void giveBackVariantText();
    // Whether the variable text gives the text: enabled and with a source.
    bool isVariantTextInUse() const;

    // Owns a copy of source in place of the current variable text.
    void cloneVariantText(MkVariantText *source);
    // Owns text in place of the current variable text, which goes; null is
    // ignored.
    void setVariantText(MkVariantText *text);
    // The variable text, also while it is switched off.
    MkVariantText *variantText() const;
    void setEnableVariantText(bool enable);
    bool isEnableVariantText() const;
    void setFixedText(const QString &text);
    const QString &getFixedText() const;
    // The variable text while it is enabled, else null.
    MkVariantText *getVarTxt() const;

protected:
    // Stores the text without any repaint.
    void storeText(const QString &text);

private:
    QString m_text;
    int m_reserved;
    MkVariantText *m_variantText;
    bool m_enableVariantText;
    QString m_fixedText;
};

#endif // MKTEXTSHAPEBASE_H
