#ifndef MKPARAMRANGEMANAGER_H
#define MKPARAMRANGEMANAGER_H

#include "MkFlyParamRange.h"
#include "MkGalvoParamRange.h"
#include "MkLaserParamRange.h"
#include "MkPenParamRange.h"
#include "MkRedParamRange.h"
#include "MkSingletonTemplate.h"

#include <QObject>
#include <QVariantMap>

class QIODevice;
class QXmlStreamReader;

// Parameter limits read once from Range.xml in the program folder; the file
// is created from the built-in factory copy when it is missing. A Range.xml
// that does not parse whole is not used at all: it is kept as
// "Range.xml.bad", the factory copy takes its place and its ranges apply;
// one that cannot be opened is left as it is and the factory ranges apply.
// Either is an operator notice (MkOperatorNotice).
class MkParamRangeManager : public QObject, public MkSingletonTemplate<MkParamRangeManager>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkParamRangeManager>;

public:
    // What load found.
    enum LoadStatus {
        // Range.xml was read.
        Loaded,
        // Range.xml was missing; the factory copy was written and read.
        FactoryCreated,
        // Range.xml was damaged: kept as Range.xml.bad, factory ranges in use.
        FactoryDamaged,
        // Range.xml could not be opened: left as it is, factory ranges in use.
        FactoryUnreadable,
        // No ranges could be read; the sets keep the values they had.
        LoadFailed
    };
    Q_ENUM(LoadStatus)

    LoadStatus load();
    LoadStatus loadStatus() const { return status; }

    MkFlyParamRange getFlyRange() const { return flyRange; }
    MkGalvoParamRange getGalvoRange() const { return galvoRange; }
    MkRedParamRange getRedRange() const { return redRange; }
    MkLaserParamRange getLaserRange() const { return laserRange; }
    MkPenParamRange getPenRange() const { return penRange; }

    // The range of a parameter of the group being filled; unset outside a fill.
    MkRange getRange(const QString &name) const;

    // Parses Range.xml into document; false when the file does not parse
    // whole (what was read before the error stays in document, error says
    // where it failed).
    bool readXml(QIODevice *device, QVariantMap &document, QString *error = nullptr);
    void readProperties(QXmlStreamReader &reader, QVariantMap &document);

private:
    MkParamRangeManager();
    ~MkParamRangeManager() override;

    void initFlyRange();
    void initGalvoRange();
    void initRedRange();
    void initLaserRange();
    void initPenRange();
    bool beginGroup(const QString &name);
    enum FileOutcome { FileRead, FileCannotOpen, FileDamaged };
    // Reads a Range.xml into the document; only a file that parses whole is taken.
    FileOutcome readFile(const QString &path, QString *error);

    MkFlyParamRange flyRange;
    MkGalvoParamRange galvoRange;
    MkRedParamRange redRange;
    MkLaserParamRange laserRange;
    MkPenParamRange penRange;
    QVariantMap document;
    QString currentGroup;
    LoadStatus status = LoadFailed;
};

#endif // MKPARAMRANGEMANAGER_H
