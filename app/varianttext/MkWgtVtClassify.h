#ifndef MKWGTVTCLASSIFY_H
#define MKWGTVTCLASSIFY_H

#include "MkWgtVtEdrAbstract.h"

class MkShiftsSource;
class QListWidgetItem;
class QTime;

namespace Ui {
class MkWgtVtClassify;
}

// The page of a work-shift source: a list of shifts, each a start minute and
// a name. Every add, change and removal goes into the source at once.
class MkWgtVtClassify : public MkWgtVtEdrAbstract
{
    Q_OBJECT

public:
    explicit MkWgtVtClassify(QWidget *parent = nullptr);
    ~MkWgtVtClassify() override;

    void setSource(MkAbstractDataSource *source) override;
    void forgetSource(MkAbstractDataSource *source) override;
    // Lists the source's shifts again; afterwards no row is current.
    void refreshList();

private slots:
    void on_AddBtn_clicked();
    void on_RemoveBtn_clicked();
    void on_ModifyBtn_clicked();
    void on_listWidget_itemClicked(QListWidgetItem *item);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The start typed, or an invalid time after telling what is wrong.
    QTime typedStart();
    void fail(const QString &text);

    Ui::MkWgtVtClassify *ui;
    MkShiftsSource *shiftSource = nullptr;
};

#endif // MKWGTVTCLASSIFY_H
