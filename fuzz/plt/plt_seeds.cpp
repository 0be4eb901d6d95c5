// Writes .plt drawings as seeds for fuzz_plt into the folder given as
// argument: one command a line, commas on one line, blanks with several
// pairs a command, Windows line ends, PA, SP, IN and labels between the pen
// moves, commands without ";", decimals, a larger drawing (circles of
// points, as a drawing program exports a curve), lower-case relative moves,
// and a driver's wrapped file mixing PA and PR with commands that are refused.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cmath>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));

    QByteArray circles = "IN;SP1;\n";
    for (int c = 0; c < 2; ++c) {
        const double cx = 5000.0 * c, radius = 1000.0 + 250.0 * c;
        for (int i = 0; i <= 36; ++i) {
            const double a = 2 * M_PI * i / 36;
            circles += (i == 0 ? "PU" : "PD") + QByteArray::number(cx + radius * std::cos(a), 'f', 2) + ','
                    + QByteArray::number(radius * std::sin(a), 'f', 2) + ";\n";
        }
    }
    circles += "PU;SP0;\n";

    const QList<QByteArray> files = {
        "PU0 0;\nPD1000 0;\nPD1000 1000;\nPD0 1000;\nPD0 0;\nPU200 300;\nPD800 300;\n",
        "IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU200,300;PD800,300;PU;SP0;",
        "PU 0 0;PD 1000 0 1000 1000 0 1000 0 0;PU 200 300;PD 800 300;",
        "IN;\r\nSP1;\r\nPU0, 0;\r\nPD1000, 0, 1000, 1000;\r\nPD0,1000,0,0;\r\nPU200,300;\r\nPD800,300;\r\nSP0;\r\n",
        "IN;PA;SP1;PU0,0;PD1000,0;LBa;PU9,9\x03PD1000,1000;PA;PD0,1000,0,0;\nSP2;PU200,300;PD800,300;SP0;",
        "PU0 0\nPD1000 0 1000 1000\nPD0 1000 0 0\nPU200 300\nPD800 300\n",
        "PU0,0,50,50;PD60,50;PU0.5,0;PD10.25,-3.5e2;PD5,x;pd9,9;PD5,5,7;",
        "LBno terminator;PU0,0;PD5,5;\nPU1,1;PD2,2;",
        circles,
        "in;sp1;pu0,0;pr;pd1000,0,0,1000,-1000,0,0,-1000;pu200,300;pd600,0;pa;pu;",
        "\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\r\n\x1b" "E\x1b%0BIN;RO0;IP;SC;PU;PA0,0;PD;PA1000,0;PR0,1000;"
        "PA0,1000,0,0;PU;DT*;LBa;b*CI5;PE<=_a?;SM*;CO\"x;\";PU0,0PD5-5+7;\x1b%0A\x1b" "E",
    };
    int n = 0;
    for (const QByteArray &file : files) {
        QFile seed(out.filePath(QStringLiteral("seed-plt-%1").arg(++n)));
        if (!seed.open(QIODevice::WriteOnly) || seed.write(file) != file.size())
            return 1;
    }
    return 0;
}
