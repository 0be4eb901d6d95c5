#ifndef MKPROPERTYSETROWS_H
#define MKPROPERTYSETROWS_H

#include "QtProperty.h"
#include "QtVariantProperty.h"
#include "QtVariantPropertyManager.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <utility>

// The table of rows by which a property-set helper shows one record type:
// per row its name, its type in the manager, the value it shows for a record
// and how an edit of it changes a record.
template <typename Record>
struct MkPropertySetRow
{
    using Attributes = QVector<QPair<QString, QVariant>>;

    MkPropertySetRow(const QString &name, int type, QVariant (*shown)(const Record &),
                     void (*set)(Record &, const QVariant &), const QStringList &enumNames = QStringList(),
                     const Attributes &attributes = Attributes())
        : name(name), type(type), shown(shown), set(set), enumNames(enumNames), attributes(attributes)
    {
    }

    QString name;
    int type; // a QMetaType id, or QtVariantPropertyManager::enumTypeId()
    // The row's value for a record; invalid when the row keeps what it shows.
    QVariant (*shown)(const Record &record);
    void (*set)(Record &record, const QVariant &value);
    QStringList enumNames;
    Attributes attributes; // set after the value, in order
};

template <typename Record>
class MkPropertySetRows
{
public:
    using Row = MkPropertySetRow<Record>;

    explicit MkPropertySetRows(QVector<Row> rows) : rows(std::move(rows)) {}

    // Creates the rows under parent in table order (enumNames, value,
    // attributes, append). Returns them in table order, null where the
    // manager refused the type.
    QVector<QtVariantProperty *> add(QtVariantPropertyManager *manager, QtVariantProperty *parent,
                                     const Record &record) const
    {
        QVector<QtVariantProperty *> made;
        for (const Row &row : rows) {
            QtVariantProperty *property = manager->addProperty(row.type, row.name);
            made.append(property);
            if (!property)
                continue;
            if (row.type == QtVariantPropertyManager::enumTypeId())
                property->setAttribute(QStringLiteral("enumNames"), row.enumNames);
            const QVariant value = row.shown(record);
            if (value.isValid())
                property->setValue(value);
            for (const auto &attribute : row.attributes)
                property->setAttribute(attribute.first, attribute.second);
            parent->addSubProperty(property);
        }
        return made;
    }

    // current with the row called name (exact case) set from value, or an
    // invalid QVariant when the record stays equal.
    QVariant edited(const Record &current, const QString &name, const QVariant &value) const
    {
        Record record = current;
        if (const Row *row = find(name))
            row->set(record, value);
        if (record == current)
            return QVariant();
        return QVariant::fromValue(record);
    }

    // Sets one row to what it shows for record, when it shows something else.
    void showRow(QtVariantProperty *property, const Record &record) const
    {
        const Row *row = find(property->propertyName());
        if (!row)
            return;
        const QVariant value = row->shown(record);
        if (value.isValid() && property->value() != value)
            property->setValue(value);
    }

    void show(QtVariantProperty *parent, const Record &record) const
    {
        const QList<QtProperty *> subs = parent->subProperties();
        for (QtProperty *sub : subs) {
            if (auto *property = dynamic_cast<QtVariantProperty *>(sub))
                showRow(property, record);
        }
    }

    Record read(QtVariantProperty *parent) const
    {
        Record record;
        const QList<QtProperty *> subs = parent->subProperties();
        for (QtProperty *sub : subs) {
            auto *property = dynamic_cast<QtVariantProperty *>(sub);
            const Row *row = property ? find(property->propertyName()) : nullptr;
            if (row)
                row->set(record, property->value());
        }
        return record;
    }

    const Row *find(const QString &name) const
    {
        for (const Row &row : rows) {
            if (row.name == name)
                return &row;
        }
        return nullptr;
    }

private:
    QVector<Row> rows;
};

#endif // MKPROPERTYSETROWS_H
