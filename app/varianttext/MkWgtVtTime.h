#ifndef MKWGTVTTIME_H
#define MKWGTVTTIME_H

#include "MkWgtVtEdrAbstract.h"

#include <QVector>

class MkTimeSource;
class QComboBox;
class QLineEdit;
class QListWidgetItem;

namespace Ui {
class MkWgtVtTime;
}

// The page of a time source: its templates (six entries each, a field code
// and a text), the AM and PM texts, the leading zero and the three offsets.
// Every change goes into the source at once and the preview shows what it
// prints now; "ok" makes the templates those of time sources created later.
class MkWgtVtTime : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtTime(QWidget *parent = nullptr);
    ~MkWgtVtTime() override;

    void setSource(MkAbstractDataSource *source) override;
    bool apply() override;
    void forgetSource(MkAbstractDataSource *source) override;

private slots:
    void on_comboBox_currentIndexChanged(const QString &text);
    void on_comboBox_2_currentIndexChanged(const QString &text);
    void on_comboBox_3_currentIndexChanged(const QString &text);
    void on_comboBox_4_currentIndexChanged(const QString &text);
    void on_comboBox_5_currentIndexChanged(const QString &text);
    void on_comboBox_6_currentIndexChanged(const QString &text);
    void on_listWidget_itemClicked(QListWidgetItem *item);
    void on_AMField_textChanged(const QString &text);
    void on_PMField_textChanged(const QString &text);
    void on_Leadingzero_clicked();
    void on_lineEdit_textEdited(const QString &text);
    void on_lineEdit_2_textEdited(const QString &text);
    void on_lineEdit_3_textEdited(const QString &text);
    void on_lineEdit_4_textEdited(const QString &text);
    void on_lineEdit_5_textEdited(const QString &text);
    void on_lineEdit_6_textEdited(const QString &text);
    void on_spinBox_hour_valueChanged(int value);
    void on_spinBox_minute_valueChanged(int value);
    void on_spinBox_second_valueChanged(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The field names in code order (0 "24Hours" .. 5 "Custom"), translated.
    static QStringList fieldNames();
    void retranslate();
    void preview();
    void selectTemplate();
    void fieldChanged(int entry, const QString &text);
    void entryEdited(int entry, const QString &text);

    Ui::MkWgtVtTime *ui;
    MkTimeSource *timeSource = nullptr;
    QVector<QComboBox *> fieldBoxes;
    QVector<QLineEdit *> entryEdits;
};

#endif // MKWGTVTTIME_H
