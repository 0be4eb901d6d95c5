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
// is created from the built-in factory copy when it is missing.
class MkParamRangeManager : public QObject, public MkSingletonTemplate<MkParamRangeManager>
{
    Q_OBJECT
    friend class MkSingletonTemplate<MkParamRangeManager>;

public:
    void load();

    MkFlyParamRange getFlyRange() const { return flyRange; }
    MkGalvoParamRange getGalvoRange() const { return galvoRange; }
    MkRedParamRange getRedRange() const { return redRange; }
    MkLaserParamRange getLaserRange() const { return laserRange; }
    MkPenParamRange getPenRange() const { return penRange; }

    // The range of a parameter of the group being filled; unset outside a fill.
    MkRange getRange(const QString &name) const;

    void readXml(QIODevice *device, QVariantMap &document);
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

    MkFlyParamRange flyRange;
    MkGalvoParamRange galvoRange;
    MkRedParamRange redRange;
    MkLaserParamRange laserRange;
    MkPenParamRange penRange;
    QVariantMap document;
    QString currentGroup;
};

#endif // MKPARAMRANGEMANAGER_H
