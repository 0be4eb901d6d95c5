/*
 * Shows start-up progress on a frameless 800x480 splash. The constructor routes
 * MkStartupProgress's hook through push into the label, and the destructor clears the hook, so
 * later reports reach no widget.
 */
#include "MkWidgetStartup.h"
#include "ui_MkWidgetStartup.h"

#include "MkLogging.h"
#include "MkStartupProgress.h"

#include <QCoreApplication>

MK_LOGGING_CATEGORY(MkWidgetStartup)

MkWidgetStartup::MkWidgetStartup(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetStartup)
{
    ui->setupUi(this);
    resize(800, 480);
    setWindowFlags(Qt::FramelessWindowHint);
    connect(this, &MkWidgetStartup::push, this, &MkWidgetStartup::showText, Qt::DirectConnection);
    // Start-up's progress reports show here while the splash lives.
    MkStartupProgress::setHook([this](const QString &text) { emit push(text); });
}

MkWidgetStartup::~MkWidgetStartup()
{
    MkStartupProgress::setHook(nullptr);
    delete ui;
}

QString MkWidgetStartup::text() const
{
    return ui->label->text();
}

void MkWidgetStartup::showText(const QString &name)
{
    ui->label->setText(name);
    qCDebug(lcMk) << "MkWidgetStartup--------" + name;
    // The direct connection plus processEvents lets the new text paint before start-up carries on.
    QCoreApplication::processEvents();
}
