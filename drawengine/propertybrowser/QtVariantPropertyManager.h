#ifndef QTVARIANTPROPERTYMANAGER_H
#define QTVARIANTPROPERTYMANAGER_H

#include "MkDrawEngineLibGlobal.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

class QtProperty;
class QtVariantProperty;

// Creates and owns variant properties and holds their values.
//
// Types: bool, int, double, QString, QPointF (rows "X", "Y"), QFont (rows
// "Family", "Pixel Size", "Bold", "Italic", "Underline", "Strikeout",
// "Kerning"), enumerations (an index into the "enumNames" attribute) and
// groups (no value). Attributes: "minimum", "maximum", "singleStep" (int,
// double), "decimals" (double, point), "enumNames" (enumeration); a range
// clamps the value. A value or attribute set to what it already is reports
// nothing; an edit of a point's or font's row reports the row, then the whole
// point or font.
class MKDRAWENGINELIB_EXPORT QtVariantPropertyManager : public QObject
{
    Q_OBJECT

public:
    explicit QtVariantPropertyManager(QObject *parent = nullptr);
    ~QtVariantPropertyManager() override;

    // Registered meta-type ids, so from QMetaType::User on.
    static int enumTypeId();
    static int groupTypeId();
    static bool isPropertyTypeSupported(int propertyType);

    // A new property, or null for a type the manager does not support.
    QtVariantProperty *addProperty(int propertyType, const QString &name = QString());
    // The properties made by addProperty and not yet deleted (without the
    // rows of points and fonts, which die with their point or font).
    QSet<QtProperty *> properties() const;
    // Deletes every property.
    void clear();

    QtVariantProperty *variantProperty(const QtProperty *property) const;
    QVariant value(const QtProperty *property) const;
    int propertyType(const QtProperty *property) const;
    QVariant attributeValue(const QtProperty *property, const QString &attribute) const;
    bool hasValue(const QtProperty *property) const;
    QString valueText(const QtProperty *property) const;
    QIcon valueIcon(const QtProperty *property) const;

public slots:
    void setValue(QtProperty *property, const QVariant &value);
    void setAttribute(QtProperty *property, const QString &attribute, const QVariant &value);

signals:
    void valueChanged(QtProperty *property, const QVariant &value);
    void attributeChanged(QtProperty *property, const QString &attribute, const QVariant &value);
    void propertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after);
    void propertyChanged(QtProperty *property);
    void propertyRemoved(QtProperty *property, QtProperty *parent);
    void propertyDestroyed(QtProperty *property);

private:
    friend class QtProperty;

    // A row of a point or font, and which field of it the row shows.
    struct SubRow
    {
        QtVariantProperty *compound;
        int field;
    };

    QtVariantProperty *ownRow(const QtProperty *property) const;
    QtVariantProperty *newRow(int type, const QString &name);
    void addSubRow(QtVariantProperty *compound, int type, const QString &name, int field);
    void propertyDestroying(QtProperty *property);
    // Brings the value into the row's type and range; false when it is
    // refused or equal to the value held.
    bool store(QtVariantProperty *row, const QVariant &value);
    void report(QtVariantProperty *row);
    QVariant subRowValue(const QtVariantProperty *compound, int field) const;
    QVariant compoundWith(const QtVariantProperty *compound, int field, const QVariant &rowValue) const;
    void showInSubRows(QtVariantProperty *compound);
    const QStringList &fontFamilies() const;

    QSet<QtProperty *> created;
    QHash<const QtProperty *, SubRow> subRows;
    QHash<const QtProperty *, QList<QtVariantProperty *>> rowsOf;
    mutable QStringList families;
    mutable QIcon checkedIcon;
    mutable QIcon uncheckedIcon;
};

#endif // QTVARIANTPROPERTYMANAGER_H
