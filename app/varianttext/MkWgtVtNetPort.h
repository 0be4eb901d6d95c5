#ifndef MKWGTVTNETPORT_H
#define MKWGTVTNETPORT_H

#include <QWidget>

class QUrl;

namespace Ui {
class MkWgtVtNetPort;
}

// The connection and protocol fields of a network source (address, port,
// queue limit, separator, reply, clear command, field index) with their
// checks. One form per tab of the TCP page.
class MkWgtVtNetPort : public QWidget
{
    Q_OBJECT

public:
    explicit MkWgtVtNetPort(QWidget *parent = nullptr);
    ~MkWgtVtNetPort() override;

    void setPortParam(const QUrl &url, const int &buffer, const QString &separate, const QString &reply,
                      const QString &clean, const int &index);
    // False with errorString set when a field is refused; the out-parameters
    // are written only when every field passes.
    bool getPortParam(QUrl &url, int &buffer, QString &separate, QString &reply, QString &clean, int &index);
    QString errorString() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MkWgtVtNetPort *ui;
    QString error;
};

#endif // MKWGTVTNETPORT_H
