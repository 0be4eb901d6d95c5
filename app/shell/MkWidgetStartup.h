#ifndef MKWIDGETSTARTUP_H
#define MKWIDGETSTARTUP_H

#include "MkSingletonTemplate.h"

#include <QWidget>

namespace Ui {
class MkWidgetStartup;
}

// The black start-up splash: one line of progress text. Anyone with progress
// to report emits push on the instance; the text shows at once.
class MkWidgetStartup : public QWidget, public MkSingletonTemplate<MkWidgetStartup>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkWidgetStartup>;

public:
    explicit MkWidgetStartup(QWidget *parent = nullptr);
    ~MkWidgetStartup() override;

    QString text() const;

signals:
    void push(const QString &name);

private:
    void showText(const QString &name);

    Ui::MkWidgetStartup *ui;
};

#endif // MKWIDGETSTARTUP_H
