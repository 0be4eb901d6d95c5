#ifndef QTVARIANTEDITORFACTORY_H
#define QTVARIANTEDITORFACTORY_H

#include "MkDrawEngineLibGlobal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariant>

class QtProperty;
class QtVariantPropertyManager;
class QWidget;

// Editors for the manager's types: a check box for bool, spin boxes for int
// and double, a line edit for text and a combo box for enumerations. An
// editor writes what the user enters into the manager and follows the
// manager's changes to its property.
class MKDRAWENGINELIB_EXPORT QtVariantEditorFactory : public QObject
{
    Q_OBJECT

public:
    explicit QtVariantEditorFactory(QObject *parent = nullptr);
    ~QtVariantEditorFactory() override;

    void addPropertyManager(QtVariantPropertyManager *manager);
    // Null for a property without an editor (point, font, group) or of a
    // manager not added.
    QWidget *createEditor(QtProperty *property, QWidget *parent);

private:
    void slotValueChanged(QtProperty *property, const QVariant &value);
    void slotAttributeChanged(QtProperty *property, const QString &attribute, const QVariant &value);
    void slotPropertyDestroyed(QtProperty *property);
    void editorDestroyed(QObject *editor);
    void editorEdited(QObject *editor, const QVariant &value);
    static void showValue(QWidget *editor, const QVariant &value);
    static void showAttributes(QWidget *editor, QtProperty *property);

    QSet<QtVariantPropertyManager *> managers;
    QHash<QtProperty *, QList<QWidget *>> editorsOf;
    QHash<QObject *, QtProperty *> propertyOf;
};

#endif // QTVARIANTEDITORFACTORY_H
