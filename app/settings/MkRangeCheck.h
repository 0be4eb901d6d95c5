#ifndef MKRANGECHECK_H
#define MKRANGECHECK_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QLineEdit;

// What a settings page's save takes from its ranged edits. A value entered
// outside the range of the edit's validator (the range of Range.xml) is not
// stored: the stored value stays, the edit shows it again, and report()
// tells the operator each field refused with its range.
//     MkRangeCheck check;
//     laser.setPulseWidth(check.readInt(ui->PluseWidEdit, laser.getPulseWidth(), ui->label->text()));
//     ...
//     check.report();
class MkRangeCheck
{
    Q_DECLARE_TR_FUNCTIONS(MkRangeCheck)

public:
    // The edit's whole number (text that is none counts as 0), or stored.
    int readInt(QLineEdit *edit, int stored, const QString &field);
    // The edit's number (text that is none counts as 0; one that is not
    // finite keeps stored), or stored.
    float readFloat(QLineEdit *edit, float stored, const QString &field);

    bool hasRefused() const;
    QStringList refused() const;
    // One message naming every refused field; nothing when none was.
    void report() const;

    // Whether value lies in the range of the edit's validator (any value
    // when it has none), and that range as text.
    static bool inRange(const QLineEdit *edit, double value, QString *range = nullptr);
    // The range of the edit's validator as the edit shows numbers; false
    // without one.
    static bool bounds(const QLineEdit *edit, double &bottom, double &top, int &decimals);

private:
    bool accept(QLineEdit *edit, double value, double stored, const QString &field);

    QStringList m_refused;
};

#endif // MKRANGECHECK_H
