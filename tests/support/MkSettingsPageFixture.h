#ifndef MKSETTINGSPAGEFIXTURE_H
#define MKSETTINGSPAGEFIXTURE_H

#include "MkFindChild.h"
#include "MkSettingsPageBench.h"
#include "MkSlotNameGuard.h"

#include <QLineEdit>

#include <functional>

// One settings page on a fresh bench for each test function. A page's test
// derives from it beside QObject and calls startPage() in init() and
// stopPage() in cleanup():
//     class tst_MkWidgetMarkSet : public QObject, MkSettingsPageFixture<MkWidgetMarkSet>
//     void init() { QVERIFY(startPage()); }
//     void cleanup() { stopPage(); }
template <class Page>
class MkSettingsPageFixture
{
protected:
    bool startPage()
    {
        bench = new MkSettingsPageBench;
        if (!bench->start())
            return false;
        MkSlotNameGuard slotNames;
        page = new Page;
        return true;
    }

    void stopPage()
    {
        delete page;
        page = nullptr;
        delete bench;
        bench = nullptr;
    }

    // A field of the page; most of them are line edits.
    template <typename T = QLineEdit>
    T *child(const char *name) const
    {
        return mkFindChild<T>(page, name);
    }

    static MkLaserParam *laser() { return MkSettingsManager::getInstance()->getLaserParam(); }
    static MkFlyParam *fly() { return MkSettingsManager::getInstance()->getFlyParam(); }
    // Changes the stored record through the store, as another page would.
    static void setLaser(const std::function<void(MkLaserParam &)> &change)
    {
        MkLaserParam param = *laser();
        change(param);
        MkSettingsManager::getInstance()->setLaserParam(param);
    }
    static void setFly(const std::function<void(MkFlyParam &)> &change)
    {
        MkFlyParam param = *fly();
        change(param);
        MkSettingsManager::getInstance()->setFlyParam(param);
    }

    MkSettingsPageBench *bench = nullptr;
    Page *page = nullptr;
};

#endif // MKSETTINGSPAGEFIXTURE_H
