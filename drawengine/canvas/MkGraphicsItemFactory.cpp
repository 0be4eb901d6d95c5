/*
 * Keeps one process-wide map from shape-type names to factories. regist adds a name only once;
 * create looks up the name and asks its factory for a new item.
 */
#include "MkGraphicsItemFactory.h"

#include "Factory.h"
#include "MkLogging.h"

MK_LOGGING_CATEGORY(MkGraphicsItemFactory)

std::map<std::string, Factory *> MkGraphicsItemFactory::f;

bool MkGraphicsItemFactory::regist(std::string name, Factory *factory)
{
    if (!factory)
        return false;
    if (f.find(name) != f.end()) {
        qCDebug(lcMk) << "factory already registered:" << name.c_str();
        return false;
    }
    f.emplace(std::move(name), factory);
    return true;
}

MkAbstractGraphicsItem *MkGraphicsItemFactory::create(std::string name)
{
    const auto it = f.find(name);
    // An unknown name gives null without creating anything.
    if (it == f.end() || !it->second)
        return nullptr;
    return it->second->create();
}
