#ifndef MKWIDGETITEMIMAGEEDITOR_H
#define MKWIDGETITEMIMAGEEDITOR_H

#include "MkAbstractItemPropertyEditor.h"

// The image page of the property panel (images and vector drawings);
// showTypePage tells it which of the two it shows.
class MkWidgetItemImageEditor : public MkAbstractItemPropertyEditor
{
    Q_OBJECT

public:
    explicit MkWidgetItemImageEditor(QWidget *parent = nullptr);
    ~MkWidgetItemImageEditor() override;

    // "pixmap" for an image, "vecgraph" for a vector drawing.
    void showTypePage(const QString &type);
    QString shownTypePage() const;

private:
    QString typePage;
};

#endif // MKWIDGETITEMIMAGEEDITOR_H
