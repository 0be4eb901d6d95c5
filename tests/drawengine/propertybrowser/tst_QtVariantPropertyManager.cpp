/*
 * Checks QtVariantPropertyManager against its tree browser and editor factory: which type ids it
 * accepts, how a set value is coerced to the type and to the attributes, when valueChanged fires,
 * how point and font properties split into sub-property rows, how properties nest and are deleted,
 * and how opened editors write back. Each test builds its own manager, so no state passes between
 * tests. The names and reports helpers turn sub-property lists and QSignalSpy records into name
 * lists and (name, value) pairs, so a whole signal sequence can be compared in one QCOMPARE.
 */
#include "QtAbstractPropertyBrowser.h"
#include "QtBrowserItem.h"
#include "QtTreePropertyBrowser.h"
#include "QtVariantEditorFactory.h"
#include "QtVariantProperty.h"
#include "QtVariantPropertyManager.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {
// A record type the manager knows nothing of.
struct Unknown
{
    // The struct only exists to get a registered meta type id that the manager has no support for;
    // the field itself is never read.
    int value = 0;
};

using Attributes = QList<QPair<QString, QVariant>>;

// Names come out in the list's order, so a comparison also checks the order of sub-properties.
QStringList names(const QList<QtProperty *> &properties)
{
    QStringList result;
    for (const QtProperty *property : properties)
        result << property->propertyName();
    return result;
}

// (property name, value) of every valueChanged report.
QList<QPair<QString, QVariant>> reports(const QSignalSpy &spy)
{
    // Each spy record holds the signal's arguments in order: the changed QtProperty pointer first,
    // then the new value.
    QList<QPair<QString, QVariant>> result;
    for (const QList<QVariant> &call : spy)
        result << qMakePair(call.at(0).value<QtProperty *>()->propertyName(), call.at(1));
    return result;
}
}
// Declaring Unknown gives qMetaTypeId<Unknown>() an id, and declaring Attributes lets it be a
// QTest data column type.
Q_DECLARE_METATYPE(Unknown)
Q_DECLARE_METATYPE(Attributes)

// The variant property manager, its properties and the editor factory.
class tst_QtVariantPropertyManager : public QObject
{
    Q_OBJECT

private slots:
    // The enum and group ids must be distinct user meta types, so they can never collide with a
    // built-in id passed to addProperty.
    void enumAndGroupAreRegisteredUserTypes()
    {
        const int enumType = QtVariantPropertyManager::enumTypeId();
        const int groupType = QtVariantPropertyManager::groupTypeId();
        QVERIFY(enumType >= QMetaType::User);
        QVERIFY(groupType >= QMetaType::User);
        QVERIFY(enumType != groupType);
        QVERIFY(QMetaType::isRegistered(enumType));
        QVERIFY(QMetaType::isRegistered(groupType));
    }

    // QPointF is supported but QPoint is not, and QColor is rejected too, so support is checked
    // per type id rather than per family of types.
    void supportedTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("supported");
        QTest::newRow("bool") << int(QMetaType::Bool) << true;
        QTest::newRow("int") << int(QMetaType::Int) << true;
        QTest::newRow("double") << int(QMetaType::Double) << true;
        QTest::newRow("QString") << int(QMetaType::QString) << true;
        QTest::newRow("QPointF") << int(QMetaType::QPointF) << true;
        QTest::newRow("QFont") << int(QMetaType::QFont) << true;
        QTest::newRow("enum") << QtVariantPropertyManager::enumTypeId() << true;
        QTest::newRow("group") << QtVariantPropertyManager::groupTypeId() << true;
        QTest::newRow("QColor") << int(QMetaType::QColor) << false;
        QTest::newRow("QPoint") << int(QMetaType::QPoint) << false;
        QTest::newRow("a record") << qMetaTypeId<Unknown>() << false;
        QTest::newRow("no type") << int(QMetaType::UnknownType) << false;
    }

    void supportedTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, supported);
        QtVariantPropertyManager manager;
        // For an unsupported id addProperty must return nullptr and register nothing, which the
        // size check on properties() confirms.
        QtVariantProperty *property = manager.addProperty(type, QStringLiteral("row"));
        QCOMPARE(property != nullptr, supported);
        QCOMPARE(manager.properties().size(), supported ? 1 : 0);
        if (property) {
            QCOMPARE(property->propertyType(), type);
            QCOMPARE(property->propertyName(), QStringLiteral("row"));
            // A new property starts with a user type tag of 0.
            QCOMPARE(property->getUserType(), 0);
            QCOMPARE(property->propertyManager(), &manager);
        }
    }

    // held is what value() must return after coercion and text is what valueText() must show,
    // which can differ from the value, as in the decimals row.
    void valuesTakeTheTypeAndRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("held");
        QTest::addColumn<QString>("text");

        const int enumType = QtVariantPropertyManager::enumTypeId();
        const QVariant names = QStringList{ "a", "b", "c" };
        // Any nonzero int turns into true, and a bool property shows an empty value text.
        QTest::newRow("bool") << int(QMetaType::Bool) << Attributes() << QVariant(5) << QVariant(true) << QString();
        QTest::newRow("int in range") << int(QMetaType::Int) << Attributes{ { "minimum", 1 }, { "maximum", 10 } }
                                      << QVariant(7) << QVariant(7) << "7";
        // 12 is pulled down to the maximum of 10, and the next row pulls -3 up to the minimum of
        // 1.
        QTest::newRow("int above") << int(QMetaType::Int) << Attributes{ { "minimum", 1 }, { "maximum", 10 } }
                                   << QVariant(12) << QVariant(10) << "10";
        QTest::newRow("int below") << int(QMetaType::Int) << Attributes{ { "minimum", 1 }, { "maximum", 10 } }
                                   << QVariant(-3) << QVariant(1) << "1";
        QTest::newRow("double below") << int(QMetaType::Double) << Attributes{ { "minimum", 0.01 } }
                                      << QVariant(0.0) << QVariant(0.01) << "0.01";
        // decimals only shape the text: the held value keeps 1.23456 while the text rounds it to
        // 1.235.
        QTest::newRow("double decimals") << int(QMetaType::Double) << Attributes{ { "decimals", 3 } }
                                         << QVariant(1.23456) << QVariant(1.23456) << "1.235";
        // A string is converted to double, and with no decimals set the text uses two places,
        // giving "2.50".
        QTest::newRow("double from text") << int(QMetaType::Double) << Attributes() << QVariant("2.5")
                                          << QVariant(2.5) << "2.50";
        QTest::newRow("text") << int(QMetaType::QString) << Attributes() << QVariant("abc") << QVariant("abc")
                              << "abc";
        QTest::newRow("point") << int(QMetaType::QPointF) << Attributes() << QVariant(QPointF(25, 12.5))
                               << QVariant(QPointF(25, 12.5)) << "(25.00, 12.50)";
        QTest::newRow("enum index") << enumType << Attributes{ { "enumNames", names } } << QVariant(2)
                                    << QVariant(2) << "c";
        // An index outside 0..2 for three names falls back to 0 rather than being clamped, so 3
        // gives "a", not "c".
        QTest::newRow("enum past the names") << enumType << Attributes{ { "enumNames", names } } << QVariant(3)
                                             << QVariant(0) << "a";
        QTest::newRow("enum negative") << enumType << Attributes{ { "enumNames", names } } << QVariant(-1)
                                       << QVariant(0) << "a";
        // An enum without names holds -1 whatever is set, and shows no text.
        QTest::newRow("enum without names") << enumType << Attributes() << QVariant(0) << QVariant(-1)
                                            << QString();
        // A group holds no value at all, which is why hasValue is false only for the group type.
        QTest::newRow("group") << QtVariantPropertyManager::groupTypeId() << Attributes() << QVariant(3)
                               << QVariant() << QString();
    }

    void valuesTakeTheTypeAndRange()
    {
        QFETCH(int, type);
        QFETCH(Attributes, attributes);
        QFETCH(QVariant, value);
        QFETCH(QVariant, held);
        QFETCH(QString, text);

        QtVariantPropertyManager manager;
        QtVariantProperty *property = manager.addProperty(type, QStringLiteral("row"));
        // Attributes are applied before the value, so each table value is clamped against the
        // range its row sets.
        for (const auto &attribute : attributes)
            property->setAttribute(attribute.first, attribute.second);
        property->setValue(value);
        QCOMPARE(property->value(), held);
        QCOMPARE(property->valueText(), text);
        QCOMPARE(property->hasValue(), type != QtVariantPropertyManager::groupTypeId());
    }

    // Narrowing a range must clamp the current value and report that change exactly once, as a
    // single ("row", 10) entry.
    void aNewRangeClampsTheValueAndReportsIt()
    {
        QtVariantPropertyManager manager;
        QtVariantProperty *property = manager.addProperty(QMetaType::Int, QStringLiteral("row"));
        property->setValue(50);
        QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
        property->setAttribute(QStringLiteral("maximum"), 10);
        QCOMPARE(property->value(), QVariant(10));
        QCOMPARE(reports(values), (QList<QPair<QString, QVariant>>{ { "row", 10 } }));

        // A minimum above the maximum takes the maximum along.
        property->setAttribute(QStringLiteral("minimum"), 20);
        // Raising the minimum to 20 above the maximum of 10 lifts the maximum to 20, and the value
        // follows from 10 to 20.
        QCOMPARE(property->attributeValue(QStringLiteral("maximum")), QVariant(20));
        QCOMPARE(property->value(), QVariant(20));

        // An attribute a type does not have is ignored.
        property->setAttribute(QStringLiteral("enumNames"), QStringList{ "x" });
        // enumNames is not an int attribute, so the read back is an invalid QVariant rather than
        // the list just set.
        QVERIFY(!property->attributeValue(QStringLiteral("enumNames")).isValid());
    }

    // Neither re-setting 1.5 nor a minimum of 1.0 below the value changes the value, so no signal
    // may fire; only the real change to 2.5 counts.
    void anUnchangedValueReportsNothing()
    {
        QtVariantPropertyManager manager;
        QtVariantProperty *property = manager.addProperty(QMetaType::Double, QStringLiteral("row"));
        property->setValue(1.5);
        QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
        property->setValue(1.5);
        property->setAttribute(QStringLiteral("minimum"), 1.0);
        QCOMPARE(values.count(), 0);
        property->setValue(2.5);
        QCOMPARE(values.count(), 1);
    }

    void enumNames()
    {
        QtVariantPropertyManager manager;
        QtVariantProperty *property = manager.addProperty(QtVariantPropertyManager::enumTypeId(),
                                                          QStringLiteral("mask"));
        QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
        const QStringList masks{ "Default", "Mask0", "Mask1", "Mask2" };
        // Giving names to a fresh enum moves its value from -1 to 0, which is reported once.
        property->setAttribute(QStringLiteral("enumNames"), masks);
        QCOMPARE(property->value(), QVariant(0));
        QCOMPARE(values.count(), 1);

        property->setValue(3);
        values.clear();
        // The same names again leave index 3 valid, so the value stays and nothing is reported.
        property->setAttribute(QStringLiteral("enumNames"), masks);
        QCOMPARE(property->value(), QVariant(3));
        QCOMPARE(values.count(), 0);

        // With two names, index 3 is out of range, so the value resets to 0 and one report
        // follows.
        property->setAttribute(QStringLiteral("enumNames"), QStringList{ "Default", "Mask1" });
        QCOMPARE(property->value(), QVariant(0));
        QCOMPARE(reports(values), (QList<QPair<QString, QVariant>>{ { "mask", 0 } }));

        // An empty name list brings back the no-names value of -1.
        property->setAttribute(QStringLiteral("enumNames"), QStringList());
        QCOMPARE(property->value(), QVariant(-1));
    }

    // A QPointF property gets two child rows, X then Y, and properties() holds only the point
    // returned by addProperty, not its rows.
    void aPointHasRowsXAndY()
    {
        QtVariantPropertyManager manager;
        QtVariantProperty *point = manager.addProperty(QMetaType::QPointF, QStringLiteral("pos"));
        QCOMPARE(names(point->subProperties()), (QStringList{ "X", "Y" }));
        auto *x = static_cast<QtVariantProperty *>(point->subProperties().at(0));
        auto *y = static_cast<QtVariantProperty *>(point->subProperties().at(1));
        QCOMPARE(manager.properties(), QSet<QtProperty *>{ point });

        QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
        point->setValue(QPointF(25, 12.5));
        QCOMPARE(x->value(), QVariant(25.0));
        QCOMPARE(y->value(), QVariant(12.5));
        // Setting the point reports three changes: X, Y and the point itself; their order is not
        // checked here.
        QCOMPARE(values.count(), 3);

        values.clear();
        x->setValue(30.0);
        // Editing a child reports the child first and then the parent with the rebuilt point, so
        // the parent always tracks its rows.
        QCOMPARE(reports(values), (QList<QPair<QString, QVariant>>{ { "X", 30.0 }, { "pos", QPointF(30, 12.5) } }));

        // decimals set on the point reach its child rows and the point's text, which drops from
        // two places to one.
        point->setAttribute(QStringLiteral("decimals"), 1);
        QCOMPARE(x->attributeValue(QStringLiteral("decimals")), QVariant(1));
        QCOMPARE(point->valueText(), QStringLiteral("(30.0, 12.5)"));
    }

    // A font property gets seven child rows, and its family row is an enum property whose names
    // are the font families.
    void aFontHasItsRows()
    {
        QtVariantPropertyManager manager;
        QtVariantProperty *font = manager.addProperty(QMetaType::QFont, QStringLiteral("font"));
        QCOMPARE(names(font->subProperties()),
                 (QStringList{ "Family", "Pixel Size", "Bold", "Italic", "Underline", "Strikeout", "Kerning" }));
        const auto row = [font](int i) { return static_cast<QtVariantProperty *>(font->subProperties().at(i)); };
        QtVariantProperty *family = row(0);
        QtVariantProperty *pixelSize = row(1);
        QtVariantProperty *bold = row(2);
        QCOMPARE(family->propertyType(), QtVariantPropertyManager::enumTypeId());

        // A font sized in points shows the pixel size it is drawn at and keeps
        // its point size when another row is edited.
        QFont points(QStringLiteral("DejaVu Sans"));
        points.setPointSize(30);
        font->setValue(points);
        // A font sized in points shows the pixel size QFontInfo resolves for it, which on this
        // setup must exceed 30.
        QCOMPARE(pixelSize->value().toInt(), QFontInfo(points).pixelSize());
        QVERIFY(pixelSize->value().toInt() > 30);
        QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
        bold->setValue(true);
        // Two reports, the bold row and then the font, whose second record must point at the font
        // property.
        QCOMPARE(values.count(), 2);
        QCOMPARE(values.at(1).at(0).value<QtProperty *>(), font);
        const QFont bolder = font->value().value<QFont>();
        QVERIFY(bolder.bold());
        // pixelSize() of -1 means the font is still sized in points after the bold edit.
        QCOMPARE(bolder.pointSize(), 30);
        QCOMPARE(bolder.pixelSize(), -1);

        // Editing the pixel size sizes the font in pixels, never below 1.
        pixelSize->setValue(0);
        // A pixel size of 0 is raised to 1, so an edit of this row can never produce an unsized
        // font.
        QCOMPARE(font->value().value<QFont>().pixelSize(), 1);
        pixelSize->setValue(48);
        QCOMPARE(font->value().value<QFont>().pixelSize(), 48);
        // The value text is the family and the pixel size in brackets, here 48.
        QCOMPARE(font->valueText(), QStringLiteral("[%1, 48]").arg(bolder.family()));

        const QStringList families = family->attributeValue(QStringLiteral("enumNames")).toStringList();
        QVERIFY(families.size() > 1);
        // The family row's index selects from its enumNames list, so index 1 gives the second
        // family.
        family->setValue(1);
        QCOMPARE(font->value().value<QFont>().family(), families.at(1));
    }

    void subPropertiesAndParents()
    {
        QtVariantPropertyManager manager;
        const int group = QtVariantPropertyManager::groupTypeId();
        QtVariantProperty *first = manager.addProperty(group, QStringLiteral("first"));
        QtVariantProperty *second = manager.addProperty(group, QStringLiteral("second"));
        QtVariantProperty *row = manager.addProperty(QMetaType::Int, QStringLiteral("row"));
        QVERIFY(first->parentProperty().isEmpty());

        first->addSubProperty(row);
        second->addSubProperty(row);
        const QList<QtProperty *> parents = row->parentProperty();
        // One row can sit under two parents at once, and parentProperty lists both; the set
        // comparison ignores their order.
        QCOMPARE(QSet<QtProperty *>(parents.begin(), parents.end()), (QSet<QtProperty *>{ first, second }));

        // No property holds itself, directly or through another.
        row->addSubProperty(first);
        // row->addSubProperty(first) would close a cycle, since first already holds row, and a
        // self-add does too; both calls must leave the trees unchanged.
        first->addSubProperty(first);
        QVERIFY(row->subProperties().isEmpty());
        QCOMPARE(first->subProperties(), QList<QtProperty *>{ row });

        QtVariantProperty *other = manager.addProperty(QMetaType::Int, QStringLiteral("other"));
        // A null "after" argument inserts at the front, so "other" comes before "row".
        first->insertSubProperty(other, nullptr);
        QCOMPARE(names(first->subProperties()), (QStringList{ "other", "row" }));
        first->removeAllSubProperty();
        QVERIFY(first->subProperties().isEmpty());
        // Removing all children from first detaches row from first only; row keeps second as its
        // parent.
        QCOMPARE(row->parentProperty(), QList<QtProperty *>{ second });
        // A second removeAllSubProperty on an already empty property must be harmless.
        first->removeAllSubProperty();

        // Deleting a property takes it out of every parent and out of the manager's property set.
        delete row;
        QVERIFY(second->subProperties().isEmpty());
        QCOMPARE(manager.properties(), (QSet<QtProperty *>{ first, second, other }));
    }

    void userTypeTag()
    {
        QtVariantPropertyManager manager;
        QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("g"));
        QCOMPARE(group->getUserType(), 0);
        // The tag is stored and returned unchanged; the manager gives it no meaning in this test.
        group->setUserType(1030);
        QCOMPARE(group->getUserType(), 1030);
    }

    void clearDeletesEveryProperty()
    {
        QtVariantPropertyManager manager;
        QtTreePropertyBrowser browser;
        QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(), QStringLiteral("g"));
        group->addSubProperty(manager.addProperty(QMetaType::QFont, QStringLiteral("font")));
        browser.addProperty(group);
        QSignalSpy destroyed(&manager, &QtVariantPropertyManager::propertyDestroyed);
        manager.clear();
        // Nine properties are destroyed: the group, the font and the font's seven rows, and the
        // browser drops its items with them.
        QCOMPARE(destroyed.count(), 2 + 7);
        QVERIFY(manager.properties().isEmpty());
        QVERIFY(browser.properties().isEmpty());
    }

    // Editors as the user meets them: opened on the row, changed like a user.
    void editorsWriteTheManager()
    {
        // The factory is tied to the manager before any property exists, so every row added to the
        // browser gets its editors from it.
        QtVariantPropertyManager manager;
        QtVariantEditorFactory factory;
        QtTreePropertyBrowser browser;
        browser.setFactoryForManager(&manager, &factory);
        browser.resize(400, 600);
        // The window must be shown and exposed before editors can take clicks and key events.
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));

        QtVariantProperty *flag = manager.addProperty(QMetaType::Bool, QStringLiteral("flag"));
        QtVariantProperty *count = manager.addProperty(QMetaType::Int, QStringLiteral("count"));
        count->setAttribute(QStringLiteral("maximum"), 10);
        QtVariantProperty *ratio = manager.addProperty(QMetaType::Double, QStringLiteral("ratio"));
        ratio->setAttribute(QStringLiteral("decimals"), 2);
        QtVariantProperty *name = manager.addProperty(QMetaType::QString, QStringLiteral("name"));
        QtVariantProperty *mode = manager.addProperty(QtVariantPropertyManager::enumTypeId(), QStringLiteral("mode"));
        mode->setAttribute(QStringLiteral("enumNames"), QStringList{ "OutLine", "Rectangle", "Line" });
        QtVariantProperty *pos = manager.addProperty(QMetaType::QPointF, QStringLiteral("pos"));
        for (QtProperty *property : { static_cast<QtProperty *>(flag), static_cast<QtProperty *>(count),
                                      static_cast<QtProperty *>(ratio), static_cast<QtProperty *>(name),
                                      static_cast<QtProperty *>(mode), static_cast<QtProperty *>(pos) })
            browser.addProperty(property);

        // Opens the in-place editor for a top-level row, as a user's double-click would.
        const auto open = [&browser](QtProperty *property) { browser.editItem(browser.topLevelItem(property)); };

        open(flag);
        auto *check = browser.findChild<QCheckBox *>();
        QVERIFY(check);
        // A check box writes the manager as soon as it is clicked, with no commit key.
        check->click();
        QCOMPARE(flag->value(), QVariant(true));

        open(count);
        auto *spin = browser.findChild<QSpinBox *>();
        QVERIFY(spin);
        // The maximum attribute is passed on to the spin box the factory builds.
        QCOMPARE(spin->maximum(), 10);
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("8"));
        QCOMPARE(count->value(), QVariant(0)); // nothing written while typing
        // Return commits the typed text, and only then does the manager hold 8.
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(count->value(), QVariant(8));

        open(ratio);
        auto *doubleSpin = browser.findChild<QDoubleSpinBox *>();
        QVERIFY(doubleSpin);
        // The decimals attribute is passed on to the double spin box the same way.
        QCOMPARE(doubleSpin->decimals(), 2);
        doubleSpin->selectAll();
        QTest::keyClicks(doubleSpin, QStringLiteral("0.75"));
        QTest::keyClick(doubleSpin, Qt::Key_Return);
        QCOMPARE(ratio->value(), QVariant(0.75));
        // The open editor follows changes made elsewhere.
        ratio->setValue(0.5);
        QCOMPARE(doubleSpin->value(), 0.5);

        open(name);
        auto *line = browser.findChild<QLineEdit *>();
        QVERIFY(line);
        // The editor starts from the empty string, so the typed text becomes the whole value.
        QTest::keyClicks(line, QStringLiteral("abc"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(name->value(), QVariant("abc"));

        open(mode);
        auto *combo = browser.findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        // Picking an entry writes the index straight away.
        combo->setCurrentIndex(2);
        QCOMPARE(mode->value(), QVariant(2));
        mode->setAttribute(QStringLiteral("enumNames"), QStringList{ "A", "B" });
        // New names repopulate the combo box that is already open.
        QCOMPARE(combo->count(), 2);

        // A point is edited through its rows, not as a whole.
        QVERIFY(!factory.createEditor(pos, &browser));
        QWidget *xEditor = factory.createEditor(pos->subProperties().at(0), &browser);
        QVERIFY(qobject_cast<QDoubleSpinBox *>(xEditor));
        // A widget made directly by createEditor belongs to the caller, so the test deletes it.
        delete xEditor;
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(tst_QtVariantPropertyManager)
#include "tst_QtVariantPropertyManager.moc"
