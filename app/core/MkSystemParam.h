#ifndef MKSYSTEMPARAM_H
#define MKSYSTEMPARAM_H

#include <QString>

class QDataStream;

// User-interface language, the ask-to-save switch and the battery indicator.
class MkSystemParam
{
public:
    bool isAskSaveOnClose() const { return askSaveOnClose; }
    void setAskSaveOnClose(bool value) { askSaveOnClose = value; }
    QString getLanguage() const { return language; }
    void setLanguage(const QString &value) { language = value; }

    bool operator==(const MkSystemParam &other) const;
    bool operator!=(const MkSystemParam &other) const { return !(*this == other); }

    // Show the battery indicator; read and set in place.
    bool BatteryVisible = false;

private:
    friend QDataStream &operator<<(QDataStream &stream, const MkSystemParam &param);
    friend QDataStream &operator>>(QDataStream &stream, MkSystemParam &param);

    bool askSaveOnClose = false;
    QString language;
};

// The language is streamed first.
QDataStream &operator<<(QDataStream &stream, const MkSystemParam &param);
QDataStream &operator>>(QDataStream &stream, MkSystemParam &param);

#endif // MKSYSTEMPARAM_H
