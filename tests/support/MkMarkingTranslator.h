#ifndef MKMARKINGTRANSLATOR_H
#define MKMARKINGTRANSLATOR_H

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

// Turns every text of one translation context into "<text>", so a test can
// see which texts a widget sets again on a language change:
//     MkMarkingTranslator marker("MkWidgetIOSet");
//     QCOMPARE(label->text(), QStringLiteral("<Red Type>"));
// Installed while it lives.
class MkMarkingTranslator : public QTranslator
{
public:
    explicit MkMarkingTranslator(const char *context)
        : context(context)
    {
        QCoreApplication::installTranslator(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    ~MkMarkingTranslator() override
    {
        QCoreApplication::removeTranslator(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    QString translate(const char *ctx, const char *source, const char *, int) const override
    {
        if (qstrcmp(ctx, context) != 0 || !source || !*source)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(source) + QLatin1Char('>');
    }
    bool isEmpty() const override { return false; }

private:
    const char *context;
};

#endif // MKMARKINGTRANSLATOR_H
