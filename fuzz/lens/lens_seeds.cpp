// Writes lens.ctf files as the program writes them, as seeds for fuzz_lens,
// into the folder given as argument: the table that corrects nothing and
// tables built from lens parameters, as the lens page saves them.
#include "MkLensCorrection.h"

#include <QDir>
#include <QString>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    MkLensCorrection *lens = MkLensCorrection::instance();
    if (!lens->writeFile(out.filePath(QStringLiteral("seed-ideal.ctf"))))
        return 1;

    struct Params { float barrel, skew, trapezoid, scale; };
    const Params sets[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.02f, 0.0f, 0.0f, 1.0f}, {-0.03f, 1.5f, 0.01f, 0.98f},
                           {0.5f, -10.0f, -0.2f, 1.2f}};
    int n = 0;
    for (const Params &set : sets) {
        MkLensParam param;
        param.barrel[0] = set.barrel;
        param.barrel[1] = -set.barrel;
        param.skew[0] = set.skew;
        param.trapezoid[1] = set.trapezoid;
        param.scale[0] = set.scale;
        param.scale[1] = set.scale;
        lens->setParam(param);
        lens->refCorrection();
        if (!lens->writeFile(out.filePath(QStringLiteral("seed-params-%1.ctf").arg(++n))))
            return 1;
    }
    return 0;
}
