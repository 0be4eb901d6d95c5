#ifndef MKENGLISHTEXT_H
#define MKENGLISHTEXT_H

#include <QRegularExpression>
#include <QString>

// Whether a text on a Chinese screen still reads as English: a word of two
// or more small letters and not one Chinese character. Markup does not
// count; names in capitals (TCP, IP, OK) are not words here.
//     QVERIFY(!mkReadsAsEnglish(label->text()));
inline bool mkReadsAsEnglish(QString text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression word(QStringLiteral("[a-z]{2,}"));
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    text.remove(tags);
    return word.match(text).hasMatch() && !chinese.match(text).hasMatch();
}

#endif // MKENGLISHTEXT_H
