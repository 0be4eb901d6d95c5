/*
 * Shows one notice in a frameless, application-modal dialog that the Close button accepts.
 * setNotice keeps the reading and showWords calls its text and system functions, storing the
 * results for text() and systemWords() and putting copies with break points into the labels. A
 * language change retranslates the form and runs showWords again, so both are worded anew.
 */
#include "MkWidgetNotice.h"
#include "ui_MkWidgetNotice.h"

#include <QEvent>

namespace {
// A long run without a break (a path, a file's crafted text) breaks after a
// separator, or anywhere once it is longer than a line may hold.
QString breakable(const QString &text)
{
    const int longestRun = 24;
    const QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out += c;
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        ++run;
        // A zero-width space follows each slash, backslash or 24th non-space character in a run. A
        // high surrogate is never followed by one, so a pair is not split: the break then comes
        // after its low half, at a run of 25.
        if (!c.isHighSurrogate() && (c == QLatin1Char('/') || c == QLatin1Char('\\') || run >= longestRun)) {
            out += zeroWidthSpace;
            run = 0;
        }
    }
    return out;
}
} // namespace

MkWidgetNotice::MkWidgetNotice(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MkWidgetNotice)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

MkWidgetNotice::~MkWidgetNotice()
{
    delete ui;
}

void MkWidgetNotice::setNotice(const MkOperatorNotice::Reading &reading)
{
    notice = reading;
    showWords();
}

QString MkWidgetNotice::text() const
{
    return shownText;
}

QString MkWidgetNotice::systemWords() const
{
    return shownSystem;
}

void MkWidgetNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showWords();
    }
    QDialog::changeEvent(event);
}

void MkWidgetNotice::showWords()
{
    shownText = notice.text ? notice.text() : QString();
    shownSystem = notice.system ? notice.system() : QString();
    ui->labelText->setText(breakable(shownText));
    ui->labelSystem->setText(breakable(shownSystem));
    // The system frame shows only when the system words are not empty, including when no system
    // function was given.
    ui->frameSystem->setHidden(shownSystem.isEmpty());
}
