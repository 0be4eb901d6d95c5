#ifndef MKUNTOUCHEDFIELDS_H
#define MKUNTOUCHEDFIELDS_H

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

// Remembers the fields of an editor that show a stored value only in part
// (clamped to the box's range, cut to its decimals or digits), so that
// leaving such a field with the text it was loaded with writes nothing:
//     ui->spinBoxWidth->setValue(stored);
//     untouched.load(ui->spinBoxWidth, ui->spinBoxWidth->value() != stored);
//     ...
//     if (untouched.keeps(ui->spinBoxWidth)) return;
class MkUntouchedFields : public QObject
{
    Q_OBJECT

public:
    explicit MkUntouchedFields(QObject *parent = nullptr);

    // After loading a line edit or spin box: whether it shows the stored
    // value only in part.
    void load(QWidget *field, bool inexact);
    // True while such a field still shows the text it was loaded with.
    bool keeps(QWidget *field) const;

private:
    static QString textOf(const QWidget *field);

    QHash<const QWidget *, QString> loaded;
};

#endif // MKUNTOUCHEDFIELDS_H
