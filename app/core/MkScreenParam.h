#ifndef MKSCREENPARAM_H
#define MKSCREENPARAM_H

class QDataStream;

// Four screen values that are only stored and carried along in the settings file.
class MkScreenParam
{
    friend QDataStream &operator<<(QDataStream &stream, const MkScreenParam &param);
    friend QDataStream &operator>>(QDataStream &stream, MkScreenParam &param);

private:
    int value = 0;
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = false;
};

QDataStream &operator<<(QDataStream &stream, const MkScreenParam &param);
QDataStream &operator>>(QDataStream &stream, MkScreenParam &param);

#endif // MKSCREENPARAM_H
