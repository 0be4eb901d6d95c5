#ifndef MKWIDGETNETWORKSET_H
#define MKWIDGETNETWORKSET_H

#include <QList>
#include <QNetworkAddressEntry>
#include <QWidget>

namespace Ui {
class MkWidgetNetworkSet;
}

// The panel's IPv4 address, netmask and broadcast address ("Gateway:") as
// the system reports them, with a custom mode whose Apply changes nothing.
class MkWidgetNetworkSet : public QWidget
{
    Q_OBJECT

public:
    explicit MkWidgetNetworkSet(QWidget *parent = nullptr);
    ~MkWidgetNetworkSet() override;

    // Of each interface's entries the first with a non-loopback IPv4 address;
    // the last interface that has one wins. False when none has.
    static bool findAddress(const QList<QList<QNetworkAddressEntry>> &interfaces, QNetworkAddressEntry *found);

private slots:
    void on_btnAuto_clicked();
    void on_btnCustom_clicked();
    void on_btnApply_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setFieldsEnabled(bool enabled);

    Ui::MkWidgetNetworkSet *ui;
};

#endif // MKWIDGETNETWORKSET_H
