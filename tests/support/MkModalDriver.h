#ifndef MKMODALDRIVER_H
#define MKMODALDRIVER_H

#include "MkLayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include <functional>

// Answers the modal windows that open while it lives, as an operator
// would. A message box is recorded as "title: text" and answered with the
// chosen button, standard or by its text (or its escape button when it has
// no such button). Any other
// modal dialog goes to the handler, again on every poll while it stays
// open, so a handler can act in steps:
//     MkModalDriver driver(QMessageBox::Yes);
//     driver.onDialog([](QWidget *dialog) { ... });
//     page.findChild<QPushButton *>("LensTestBtn")->click();
//     QCOMPARE(driver.boxes(), QStringList({"Lens Correction: Correction success"}));
class MkModalDriver : public QObject
{
public:
    explicit MkModalDriver(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : reply(answer)
    {
        schedule();
    }

    void setAnswer(QMessageBox::StandardButton answer) { reply = answer; }
    // Answers a message box only once it has been open that long, as an
    // operator who reads it first.
    void setAnswerDelay(int ms) { delayMs = ms; }
    // Answers with the button of that text instead (boxes of custom buttons).
    void setAnswer(const QString &buttonText) { replyText = buttonText; }
    // The button texts of the last message box, left to right as shown.
    QStringList lastButtons() const { return buttonTexts; }
    void onDialog(std::function<void(QWidget *)> handler) { dialogHandler = std::move(handler); }
    // Checks the layout of each message box before answering it, and saves
    // its shots (MkLayoutCheck): name, name-2, ...
    void saveBoxesAs(const QString &name) { screenshotName = name; }
    QStringList boxes() const { return seen; }
    void clear() { seen.clear(); }

private:
    // A new single-shot timer for every poll: a nested modal loop opened by
    // one poll's action is served by the next.
    void schedule() { QTimer::singleShot(10, this, [this] { poll(); }); }

    void poll()
    {
        schedule();
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (answered == box)
                return;
            if (delayMs > 0) {
                if (reading != box) {
                    reading = box;
                    readingFor.start();
                    return;
                }
                if (readingFor.elapsed() < delayMs)
                    return;
            }
            answered = box;
            seen.append(box->windowTitle() + QStringLiteral(": ") + box->text());
            if (!screenshotName.isEmpty())
                checkLayout(box, seen.size() == 1 ? screenshotName
                                                  : screenshotName + QLatin1Char('-') + QString::number(seen.size()));
            QList<QAbstractButton *> shown = box->buttons();
            std::sort(shown.begin(), shown.end(), [box](QAbstractButton *a, QAbstractButton *b) {
                return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
            });
            buttonTexts.clear();
            QAbstractButton *button = nullptr;
            for (QAbstractButton *candidate : shown) {
                buttonTexts.append(candidate->text());
                if (!replyText.isEmpty() && candidate->text() == replyText)
                    button = candidate;
            }
            if (!button && replyText.isEmpty())
                button = box->button(reply);
            if (!button)
                button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
            if (button)
                button->click();
            return;
        }
        if (dialogHandler)
            dialogHandler(modal);
    }

    // Fails the test, and still answers the box.
    static void checkLayout(QMessageBox *box, const QString &name)
    {
        const QStringList problems = MkLayoutCheck::problems(box, MkLayoutCheck::Dialog, name);
        for (const QString &problem : problems)
            qWarning("layout: %s", qPrintable(problem));
        if (!problems.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("%1 layout problems in %2").arg(problems.size()).arg(name)),
                         __FILE__, __LINE__);
    }

    QMessageBox::StandardButton reply;
    QString replyText;
    QStringList buttonTexts;
    std::function<void(QWidget *)> dialogHandler;
    QStringList seen;
    QPointer<QMessageBox> answered;
    QPointer<QMessageBox> reading;
    QElapsedTimer readingFor;
    int delayMs = 0;
    QString screenshotName;
};

#endif // MKMODALDRIVER_H
