/*
 * Makes one settings change all or nothing by copying every key before the change and putting them
 * back when the sync fails.
 */
#include "MkSettingsChange.h"

#include "MkLogging.h"

#include <QHash>

MK_LOGGING_CATEGORY(MkSettingsChange)

bool MkSettingsChange::apply(const QString &path, QSettings::Format format,
                             const std::function<void(QSettings &)> &change)
{
    QSettings settings(path, format);
    // If even reading the file failed, the change is never made.
    QHash<QString, QVariant> stored;
    for (const QString &key : settings.allKeys())
        stored.insert(key, settings.value(key));
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcMk) << "not changed: cannot read" << path;
        return false;
    }
    change(settings);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;

    qCWarning(lcMk) << "cannot write" << path << ": the change is dropped";
    // Keys the change added are removed first; setting every stored key back then also undoes
    // changed and removed keys.
    for (const QString &key : settings.allKeys()) {
        if (!stored.contains(key))
            settings.remove(key);
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(it.key(), it.value());
    return false;
}
