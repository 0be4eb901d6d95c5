#ifndef MKSETTINGSCHANGE_H
#define MKSETTINGSCHANGE_H

#include <QSettings>

#include <functional>

// One change to a file that QSettings keeps (Permission.ini, System), stored
// whole or not at all. The change is made on a settings object of its own
// and synced; when the file cannot be written (a full disk), every key is put
// back as the file holds it, so that no reader in this process sees what was
// not stored:
//     if (!MkSettingsChange::apply(path, format, [&](QSettings &s) { s.setValue(key, value); }))
//         ... tell the operator, show what the file holds ...
class MkSettingsChange
{
public:
    static bool apply(const QString &path, QSettings::Format format, const std::function<void(QSettings &)> &change);

private:
    MkSettingsChange() = delete;
};

#endif // MKSETTINGSCHANGE_H
