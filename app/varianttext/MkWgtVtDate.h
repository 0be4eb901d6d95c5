#ifndef MKWGTVTDATE_H
#define MKWGTVTDATE_H

#include "MkWgtVtEdrAbstract.h"

#include <QVector>

class MkDateSource;
class QComboBox;
class QLineEdit;
class QListWidgetItem;

namespace Ui {
class MkWgtVtDate;
}

// The page of a date source: its templates (seven entries each, a field code
// and a text), the month and weekday names, the leading zero and the three
// offsets. Every change goes into the source at once and the preview shows
// what it prints now; "ok" makes the templates and names those of date
// sources created later.
class MkWgtVtDate : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtDate(QWidget *parent = nullptr);
    ~MkWgtVtDate() override;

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
    void on_comboBox_7_currentIndexChanged(const QString &text);
    void on_listWidget_itemClicked(QListWidgetItem *item);
    void on_leadingzeroBtn_clicked();
    void on_MonEdit_textChanged(const QString &text);
    void on_TueEdit_textChanged(const QString &text);
    void on_WednEdit_textChanged(const QString &text);
    void on_ThurEdit_textChanged(const QString &text);
    void on_FriEdit_textChanged(const QString &text);
    void on_SatEdit_textChanged(const QString &text);
    void on_SunEdit_textChanged(const QString &text);
    void on_JanEdit_textChanged(const QString &text);
    void on_FebEdit_textChanged(const QString &text);
    void on_MarEdit_textChanged(const QString &text);
    void on_AprEdit_textChanged(const QString &text);
    void on_MayEdit_textChanged(const QString &text);
    void on_JuneEdit_textChanged(const QString &text);
    void on_JulyEdit_textChanged(const QString &text);
    void on_AugEdit_textChanged(const QString &text);
    void on_SepEdit_textChanged(const QString &text);
    void on_OctEdit_textChanged(const QString &text);
    void on_NovEdit_textChanged(const QString &text);
    void on_DecEdit_textChanged(const QString &text);
    void on_lineEdit_textEdited(const QString &text);
    void on_lineEdit_2_textEdited(const QString &text);
    void on_lineEdit_3_textEdited(const QString &text);
    void on_lineEdit_4_textEdited(const QString &text);
    void on_lineEdit_5_textEdited(const QString &text);
    void on_lineEdit_6_textEdited(const QString &text);
    void on_lineEdit_7_textEdited(const QString &text);
    void on_spinBox_year_valueChanged(int value);
    void on_spinBox_month_valueChanged(int value);
    void on_spinBox_day_valueChanged(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The field names in code order (0 "Year" .. 6 "Custom"), translated.
    static QStringList fieldNames();
    void retranslate();
    void preview();
    void selectTemplate();
    void fieldChanged(int entry, const QString &text);
    void entryEdited(int entry, const QString &text);
    void nameChanged(const QString &key, const QString &text);
    // The name edits with the field-map key each one edits.
    QVector<QPair<QLineEdit *, QString>> nameEdits() const;

    Ui::MkWgtVtDate *ui;
    MkDateSource *dateSource = nullptr;
    QVector<QComboBox *> fieldBoxes;
    QVector<QLineEdit *> entryEdits;
};

#endif // MKWGTVTDATE_H
