#ifndef MKITEMPROPERTYLIST_H
#define MKITEMPROPERTYLIST_H

#include "MkDrawEngineLibGlobal.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class MkAbstractPropertySetHelper;
class QMetaObject;
class QMetaProperty;
class QTimer;
class QUndoStack;
class QtAbstractPropertyBrowser;
class QtProperty;
class QtTreePropertyBrowser;
class QtVariantEditorFactory;
class QtVariantProperty;
class QtVariantPropertyManager;

// A property panel for any QObject, normally a scene item: lists the object's
// Qt properties in a tree browser, pushes each edit made in the browser as an
// MkItemPropertyCommand on the undo stack, and refreshes the shown values once
// a second because items also change on the canvas. Records are shown as
// groups of rows through the property-set helper registered for their
// meta-type; "pos" is shown in millimetres. Nothing in the program creates
// the panel; a host does:
//
//     auto *panel = new MkItemPropertyList(parent);
//     panel->setUndoStack(document->getUndoStack());
//     panel->addPropertySetHelper(qMetaTypeId<Mk2DCodeParam>(),
//             new Mk2DCodeParamPropertySetHelper(panel->getVariantManager()));
//     panel->setObject(item);
class MKDRAWENGINELIB_EXPORT MkItemPropertyList : public QWidget
{
    Q_OBJECT

public:
    // Called with the browser, the name of the Qt property written and its
    // new value after each change of the object's rows.
    using DisableFunction = std::function<void(QtAbstractPropertyBrowser *, const QString &, const QVariant &)>;

    explicit MkItemPropertyList(QWidget *parent = nullptr);
    ~MkItemPropertyList() override;

    // Shows object (null: an empty, disabled panel). Rows made for the object
    // shown before are deleted. A destroyed object is dropped as for null.
    virtual void setObject(QObject *object);
    QObject *getObject() const;

    void setUndoStack(QUndoStack *stack);
    QUndoStack *getUndoStack() const;
    QtVariantPropertyManager *getVariantManager() const;

    // Adds one property of the shown object to the browser.
    void insertProperty(const QMetaProperty &property);

    // Takes helper over unless a helper is registered for type already.
    void addPropertySetHelper(int type, MkAbstractPropertySetHelper *helper);
    MkAbstractPropertySetHelper *getPropertySetHelper(int type) const;
    void removePropertySetHelper(int type);

    void addDisableFunction(QObject *object, const DisableFunction &function);

    // The Qt property of meta shown by the record group that holds property,
    // or an empty string.
    static QString getParentPropertyName(QtVariantProperty *property, const QMetaObject *meta);
    // Resolves an edited row to the Qt property to write (name) and its whole
    // new value (newValue); false when there is nothing to write.
    bool processParentProperty(const QMetaObject *meta, const QVariant &value, QtVariantProperty *property,
                               QString &name, QVariant &newValue);

    // Enables the TrueType font rows for a TrueType text and the SHX rows for
    // an SHX text; only for the name "fontType".
    static void fontTypeDisableFunction(QtAbstractPropertyBrowser *browser, const QString &name,
                                        const QVariant &value);

public slots:
    void slotValueChanged(QtProperty *property, const QVariant &value);
    // Shows the object's current values.
    void updateProperty();

protected:
    // Language changes are not applied: the rows keep the names they were
    // built with.
    void changeEvent(QEvent *event) override;

private:
    void clearRows();
    void forgetObject(QObject *object);
    void runDisableFunction(const QString &name, const QVariant &value);

    QPointer<QUndoStack> undoStack;
    QtVariantPropertyManager *variantManager;
    QtVariantEditorFactory *editorFactory;
    QtTreePropertyBrowser *browser;
    QPointer<QObject> object;
    QMap<int, MkAbstractPropertySetHelper *> helpers;
    QMap<QObject *, QList<DisableFunction>> disableFunctions;
    QTimer *refreshTimer;
    // Rows made for the shown object, deleted when another is shown.
    QSet<QtProperty *> objectRows;
    bool objectShown = false;
    // Set while the panel itself puts values into the rows: those changes
    // write nothing to the object.
    bool showingValues = false;
};

#endif // MKITEMPROPERTYLIST_H
