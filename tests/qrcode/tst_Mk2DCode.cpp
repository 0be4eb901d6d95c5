/*
 * Tests five two-dimensional symbol encoders through the shared Mk2DCode interface of GetWidth,
 * GetHeight and GetMoudle: QR Code, Data Matrix, Aztec Code, Han Xin Code and DotCode. Helpers
 * turn the module matrix into '#' and '.' text, so whole symbols or 7-by-7 corners can be
 * compared, mirrored or turned. Other helpers read a QR symbol's format bits back to confirm the
 * mask and error-correction level it was encoded with. The tests cover the empty state before
 * encode, reads outside the matrix, copying, setter ranges, how encode replaces out-of-range
 * fields with automatic ones, and a refused text keeping the previous symbol.
 */
#include "MkAztecCode.h"
#include "MkDataMatrix.h"
#include "MkDotCode.h"
#include "MkHanXinCode.h"
#include "MkQRCode.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

// One line per row, with '#' for dark and '.' for light, so two symbols compare equal only if
// their size and every module match.
QString matrixText(const Mk2DCode &code)
{
    QString text;
    for (int y = 0; y < code.GetHeight(); ++y) {
        for (int x = 0; x < code.GetWidth(); ++x)
            text += code.GetMoudle(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

// A size-by-size square from left, top, one string per row; modules outside the symbol read light.
QStringList block(const Mk2DCode &code, int left, int top, int size)
{
    QStringList rows;
    for (int y = top; y < top + size; ++y) {
        QString row;
        for (int x = left; x < left + size; ++x)
            row += code.GetMoudle(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

// Reversing each row flips the block left to right.
QStringList mirrored(QStringList rows)
{
    for (QString &row : rows)
        std::reverse(row.begin(), row.end());
    return rows;
}

// Reversing the row order and then each row turns the block by half a turn.
QStringList rotatedHalfTurn(QStringList rows)
{
    std::reverse(rows.begin(), rows.end());
    return mirrored(rows);
}

// The 15 format bits of a QR symbol, read beside its top-left finder.
int qrFormatBits(const Mk2DCode &code)
{
    // x, y pairs in order, most significant bit first. They run across row 8 from the left,
    // skipping the timing column at x 6, then up column 8, skipping the timing row at y 6.
    static const int positions[15][2] = {
        {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
        {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0},
    };
    int bits = 0;
    for (const auto &p : positions)
        bits = (bits << 1) | (code.GetMoudle(p[0], p[1]) ? 1 : 0);
    // XORs off the fixed pattern the format bits are stored under, so the fields below can be read
    // directly.
    return bits ^ 0x5412;
}

int qrMask(const Mk2DCode &code)
{
    // Bits 12 to 10 of the unmasked format hold the mask pattern, 0 to 7.
    return (qrFormatBits(code) >> 10) & 7;
}

int qrEccLevel(const Mk2DCode &code)
{
    // Stored as M 00, L 01, H 10, Q 11; returned as Zint's 1 to 4 (L, M, Q, H).
    static const int levels[4] = {2, 1, 4, 3};
    // Bits 14 and 13 index the table. For example, stored 01 (L) gives levels[1] = 1.
    return levels[(qrFormatBits(code) >> 13) & 3];
}

// Too long for QR version 1 or the 15-module Aztec symbol, so encode has to pick a larger size.
const QString kLongText = QStringLiteral("A text much too long for the smallest symbol of each size table 0123456789");

} // namespace

class tst_Mk2DCode : public QObject
{
    Q_OBJECT

private slots:
    void newEncoderIsEmpty();
    void moduleAccessStaysInsideTheMatrix();
    void copyAndAssignmentCopyTheMatrix();

    void qrVersionOneIsTwentyOneModules();
    void qrSettersKeepTheirRanges();
    void qrEncodeCorrectsOutOfRangeFields();
    void qrChosenMaskTakesEffect();
    void qrChosenEccTakesEffect();
    void qrTooLongForVersionRetriesWithAutomaticSize();

    void refusedTextKeepsPreviousSymbol_data();
    void refusedTextKeepsPreviousSymbol();

    void dataMatrixIsSquareWithFinderPattern();
    void dataMatrixGs1NeedsGs1Data();
    void dataMatrixSetVersionKeepsRange();

    void aztecHasBullseyeAndKeepsRanges();
    void hanXinHasCornerFindersAndSizes();
    void hanXinChosenMaskTakesEffect();
    void hanXinEncodeCorrectsOutOfRangeFields();

    void dotCodeIsReadFromModuleRows();
    void nonAsciiTextIsEncodedAsUtf8Bytes();
};

// The constructor only stores the fields: the matrix stays 0 by 0, and version 45 reads back
// unchanged until encode. The arguments run text, version, mask, ecc.
void tst_Mk2DCode::newEncoderIsEmpty()
{
    MkQRCode code("hello", 45, 0, 9);
    QCOMPARE(code.GetWidth(), 0);
    QCOMPARE(code.GetHeight(), 0);
    QVERIFY(!code.GetMoudle(0, 0));
    QCOMPARE(code.GetVersion(), 45);
    QCOMPARE(code.GetText(), std::string("hello"));
}

// Version 1 is 21 modules a side, and reads at -1 or 21 on either axis return light rather than
// going out of bounds.
void tst_Mk2DCode::moduleAccessStaysInsideTheMatrix()
{
    MkQRCode code("hello", 1, -1, -1);
    QVERIFY(code.encode());
    QCOMPARE(code.GetWidth(), 21);
    QVERIFY(code.GetMoudle(0, 0)); // finder corner
    QVERIFY(!code.GetMoudle(-1, 0));
    QVERIFY(!code.GetMoudle(0, -1));
    QVERIFY(!code.GetMoudle(21, 0));
    QVERIFY(!code.GetMoudle(0, 21));

    // A size claimed beyond the stored rows reads as light, never past them.
    code.SetWidth(100);
    code.SetHeight(100);
    QVERIFY(!code.GetMoudle(50, 0));
    QVERIFY(!code.GetMoudle(0, 50));
    QVERIFY(!code.GetMoudle(99, 99));
    QVERIFY(code.GetMoudle(0, 0));
}

// The copy keeps its matrix and text after the original is re-encoded, so the modules are not
// shared. Self-assignment leaves the symbol intact.
void tst_Mk2DCode::copyAndAssignmentCopyTheMatrix()
{
    MkQRCode original("hello", 1, -1, -1);
    QVERIFY(original.encode());
    const QString symbol = matrixText(original);

    MkQRCode copy(original);
    original.SetText("other text");
    QVERIFY(original.encode());
    QCOMPARE(matrixText(copy), symbol);
    QCOMPARE(copy.GetText(), std::string("hello"));

    MkQRCode assigned("x", 0, -1, -1);
    assigned = copy;
    QCOMPARE(matrixText(assigned), symbol);
    MkQRCode &self = assigned;
    assigned = self;
    QCOMPARE(matrixText(assigned), symbol);
    QCOMPARE(assigned.GetText(), std::string("hello"));
}

// Each finder is 7 by 7: top-left, top-right from x 14 = 21 - 7, and bottom-left from y 14.
void tst_Mk2DCode::qrVersionOneIsTwentyOneModules()
{
    MkQRCode code("hello", 1, -1, -1);
    QVERIFY(code.encode());
    QCOMPARE(code.GetWidth(), 21);
    QCOMPARE(code.GetHeight(), 21);
    const QStringList finder = {"#######", "#.....#", "#.###.#", "#.###.#", "#.###.#", "#.....#", "#######"};
    QCOMPARE(block(code, 0, 0, 7), finder);
    QCOMPARE(block(code, 14, 0, 7), finder);
    QCOMPARE(block(code, 0, 14, 7), finder);

    MkQRCode larger("hello", 5, -1, -1);
    QVERIFY(larger.encode());
    // Version 5 is 17 + 4 × 5 = 37 modules wide.
    QCOMPARE(larger.GetWidth(), 37);
}

// Starting from mask 2 and ecc 2: ecc 7 becomes automatic (-1) while 4 is taken, mask 8 is ignored
// and keeps 2, and -1 sets automatic. Version 41 and -1 are ignored and keep 3, while 40 is
// accepted.
void tst_Mk2DCode::qrSettersKeepTheirRanges()
{
    MkQRCode code("hello", 3, 2, 2);
    code.SetEcc(7);
    QCOMPARE(code.GetEcc(), -1);
    code.SetEcc(4);
    QCOMPARE(code.GetEcc(), 4);
    code.SetMask(8);
    QCOMPARE(code.GetMask(), 2);
    code.SetMask(-1);
    QCOMPARE(code.GetMask(), -1);
    code.SetVersion(41);
    QCOMPARE(code.GetVersion(), 3);
    code.SetVersion(-1);
    QCOMPARE(code.GetVersion(), 3);
    code.SetVersion(40);
    QCOMPARE(code.GetVersion(), 40);
}

void tst_Mk2DCode::qrEncodeCorrectsOutOfRangeFields()
{
    // Version 45 becomes 0, and mask 9 and ecc 0 become -1. The symbol then equals one built with
    // those automatic values.
    MkQRCode corrected("hello", 45, 9, 0);
    QVERIFY(corrected.encode());
    QCOMPARE(corrected.GetVersion(), 0);
    QCOMPARE(corrected.GetEcc(), -1);
    QCOMPARE(corrected.GetMask(), -1);

    // Out-of-range fields encode as the fully automatic symbol.
    MkQRCode automatic("hello", 0, -1, -1);
    QVERIFY(automatic.encode());
    QCOMPARE(matrixText(corrected), matrixText(automatic));
}

void tst_Mk2DCode::qrChosenMaskTakesEffect()
{
    QSet<QString> symbols;
    // With ecc fixed at 1, each of the eight masks is read back from the format bits and gives a
    // distinct symbol. The automatic choice must equal one of the eight.
    for (int mask = 0; mask <= 7; ++mask) {
        MkQRCode code("hello", 1, mask, 1);
        QVERIFY(code.encode());
        QCOMPARE(qrMask(code), mask);
        symbols.insert(matrixText(code));
    }
    QCOMPARE(symbols.size(), 8);

    MkQRCode automatic("hello", 1, -1, 1);
    QVERIFY(automatic.encode());
    QVERIFY(symbols.contains(matrixText(automatic)));
}

void tst_Mk2DCode::qrChosenEccTakesEffect()
{
    // Zint's levels 1 to 4 are L, M, Q and H; each level chosen is the one read back from the
    // symbol.
    for (int ecc = 1; ecc <= 4; ++ecc) {
        MkQRCode code("hello", 1, -1, ecc);
        QVERIFY(code.encode());
        QCOMPARE(qrEccLevel(code), ecc);
    }
}

// Asked for version 1 with text it cannot hold, encode still succeeds with a larger square symbol,
// yet GetVersion keeps the 1 that was asked for. Aztec likewise grows past 15 modules.
void tst_Mk2DCode::qrTooLongForVersionRetriesWithAutomaticSize()
{
    MkQRCode code(kLongText.toStdString(), 1, -1, -1);
    QVERIFY(code.encode());
    QVERIFY(code.GetWidth() > 21);
    QCOMPARE(code.GetWidth(), code.GetHeight());
    QCOMPARE(code.GetVersion(), 1);

    MkAztecCode aztec(kLongText.toStdString(), 1);
    QVERIFY(aztec.encode());
    QVERIFY(aztec.GetWidth() > 15);
    QCOMPARE(aztec.GetVersion(), 1);
}

void tst_Mk2DCode::refusedTextKeepsPreviousSymbol_data()
{
    // kind picks the encoder in the switch below; category is the logging category its Zint errors
    // are sent to.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("category");
    QTest::newRow("QR Code") << 0 << "MkQRCodeLib.LogMkQRCode";
    QTest::newRow("Data Matrix") << 1 << "MkQRCodeLib.LogMkDataMatrix";
    QTest::newRow("Aztec Code") << 2 << "MkQRCodeLib.MkAztecCode";
    QTest::newRow("Han Xin Code") << 3 << "MkQRCodeLib.MkHanXinCode";
    QTest::newRow("DotCode") << 4 << "MkQRCodeLib.MkDotCode";
}

// A refusal before any encode leaves width 0. After a good encode, a refused empty text keeps the
// old width and modules, although GetText now returns the empty text.
void tst_Mk2DCode::refusedTextKeepsPreviousSymbol()
{
    QFETCH(int, kind);
    QFETCH(QString, category);

    std::unique_ptr<Mk2DCode> code;
    switch (kind) {
    case 0: code.reset(new MkQRCode("hello", 0, -1, -1)); break;
    case 1: code.reset(new MkDataMatrix("hello", 0)); break;
    case 2: code.reset(new MkAztecCode("hello", 0)); break;
    case 3: code.reset(new MkHanXinCode("hello", 0, 0, 0)); break;
    default: code.reset(new MkDotCode("hello", 0)); break;
    }

    // Never encoded: nothing to keep.
    code->SetText("");
    // The test fails unless this debug line is logged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
    QVERIFY(!code->encode());
    QCOMPARE(code->GetWidth(), 0);

    code->SetText("hello");
    QVERIFY(code->encode());
    const QString symbol = matrixText(*code);
    const int width = code->GetWidth();
    QVERIFY(width > 0);

    // Zint's own error text goes to the class's category, once.
    QLoggingCategory::setFilterRules(category + QStringLiteral(".debug=true"));
    // The guard clears the filter rules when the test returns, whether it passes or a check fails.
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    code->SetText("");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
    QVERIFY(!code->encode());
    QCOMPARE(code->GetWidth(), width);
    QCOMPARE(matrixText(*code), symbol);
    QCOMPARE(code->GetText(), std::string());
}

void tst_Mk2DCode::dataMatrixIsSquareWithFinderPattern()
{
    MkDataMatrix code("hello", 0);
    QVERIFY(code.encode());
    const int n = code.GetWidth();
    QVERIFY(n >= 10);
    QCOMPARE(code.GetHeight(), n);
    for (int i = 0; i < n; ++i) {
        QVERIFY2(code.GetMoudle(0, i), "solid left edge");
        QVERIFY2(code.GetMoudle(i, n - 1), "solid bottom edge");
        QCOMPARE(code.GetMoudle(i, 0), i % 2 == 0); // clock track on top
        QCOMPARE(code.GetMoudle(n - 1, i), i % 2 == 1); // clock track on the right
    }

    MkDataMatrix sized("hello", 5); // 18 x 18
    QVERIFY(sized.encode());
    QCOMPARE(sized.GetWidth(), 18);
}

void tst_Mk2DCode::dataMatrixGs1NeedsGs1Data()
{
    // With GS1 on, text without a bracketed application identifier is refused and nothing is
    // drawn. The same bracketed text encodes differently with GS1 on than as plain text.
    MkDataMatrix code("hello", 0);
    code.SetGS1(true);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("does not start with an AI")));
    QVERIFY(!code.encode());
    QCOMPARE(code.GetWidth(), 0);

    code.SetGS1(false);
    QVERIFY(code.encode());

    MkDataMatrix gs1("[01]09501101530003", 0);
    gs1.SetGS1(true);
    QVERIFY(gs1.encode());
    MkDataMatrix plain("[01]09501101530003", 0);
    QVERIFY(plain.encode());
    QVERIFY(matrixText(gs1) != matrixText(plain));
}

void tst_Mk2DCode::dataMatrixSetVersionKeepsRange()
{
    MkDataMatrix code("hello", 31);
    // SetVersion ignores 31, so the value stays at the constructor's 31. It accepts 30 and then
    // ignores 31 again. encode resets the unchecked 31 to 0.
    code.SetVersion(31);
    QCOMPARE(code.GetVersion(), 31); // constructor stores unchecked
    code.SetVersion(30);
    QCOMPARE(code.GetVersion(), 30);
    code.SetVersion(31);
    QCOMPARE(code.GetVersion(), 30);

    MkDataMatrix corrected("hello", 31);
    QVERIFY(corrected.encode());
    QCOMPARE(corrected.GetVersion(), 0);
}

void tst_Mk2DCode::aztecHasBullseyeAndKeepsRanges()
{
    // The compact symbol is centred at module 7. Within four modules of the centre, a module is
    // dark exactly when its ring distance max(|dx|, |dy|) is even: (7, 7) is ring 0 and dark,
    // while (8, 7) is ring 1 and light.
    MkAztecCode code("hello", 0);
    QVERIFY(code.encode());
    QCOMPARE(code.GetWidth(), 15); // compact, one layer
    QCOMPARE(code.GetHeight(), 15);
    const int c = 7;
    for (int y = c - 4; y <= c + 4; ++y) {
        for (int x = c - 4; x <= c + 4; ++x) {
            const int ring = qMax(qAbs(x - c), qAbs(y - c));
            QCOMPARE(code.GetMoudle(x, y), ring % 2 == 0);
        }
    }

    // Ecc 0 and 3 are accepted and 5 is ignored. Version 37 is ignored while 36 is accepted, and
    // encode resets the constructor's unchecked 99 to 0.
    code.SetEcc(0);
    QCOMPARE(code.GetEcc(), 0);
    code.SetEcc(3);
    code.SetEcc(5);
    QCOMPARE(code.GetEcc(), 3);
    code.SetVersion(37);
    QCOMPARE(code.GetVersion(), 0);
    code.SetVersion(36);
    QCOMPARE(code.GetVersion(), 36);

    MkAztecCode corrected("hello", 99);
    QVERIFY(corrected.encode());
    QCOMPARE(corrected.GetVersion(), 0);
}

void tst_Mk2DCode::hanXinHasCornerFindersAndSizes()
{
    // Version v is 21 + 2v modules wide, for example 23 at version 1. The top-left finder appears
    // mirrored at top-right and bottom-left and turned half a turn at bottom-right. The arguments
    // run text, version, ecc, mask.
    for (int version = 1; version <= 3; ++version) {
        MkHanXinCode code("hello", version, 0, 0);
        QVERIFY(code.encode());
        const int n = 21 + 2 * version;
        QCOMPARE(code.GetWidth(), n);
        QCOMPARE(code.GetHeight(), n);

        const QStringList topLeft = {"#######", "#......", "#.#####", "#.#....", "#.#.###", "#.#.###", "#.#.###"};
        QCOMPARE(block(code, 0, 0, 7), topLeft);
        QCOMPARE(block(code, n - 7, 0, 7), mirrored(topLeft));
        QCOMPARE(block(code, 0, n - 7, 7), mirrored(topLeft));
        QCOMPARE(block(code, n - 7, n - 7, 7), rotatedHalfTurn(topLeft));
    }
}

void tst_Mk2DCode::hanXinChosenMaskTakesEffect()
{
    QSet<QString> symbols;
    // With ecc fixed at 1, masks 1 to 4 give four distinct symbols, and the automatic mask 0 must
    // match one of them.
    for (int mask = 1; mask <= 4; ++mask) {
        MkHanXinCode code("hello", 1, 1, mask);
        QVERIFY(code.encode());
        symbols.insert(matrixText(code));
    }
    QCOMPARE(symbols.size(), 4);

    MkHanXinCode automatic("hello", 1, 1, 0);
    QVERIFY(automatic.encode());
    QVERIFY(symbols.contains(matrixText(automatic)));

    // A mask outside 1 to 4 leaves the last one in force.
    MkHanXinCode code("hello", 1, 1, 2);
    code.SetMask(0);
    QCOMPARE(code.GetMask(), 2);
    code.SetMask(5);
    QCOMPARE(code.GetMask(), 2);
}

void tst_Mk2DCode::hanXinEncodeCorrectsOutOfRangeFields()
{
    // Version 85, ecc 7 and mask -1 all become 0, the automatic value here, and the symbol matches
    // one built with zeros. SetVersion afterwards accepts 84 and ignores 85.
    MkHanXinCode code("hello", 85, 7, -1);
    QVERIFY(code.encode());
    QCOMPARE(code.GetVersion(), 0);
    QCOMPARE(code.GetEcc(), 0);
    QCOMPARE(code.GetMask(), 0);

    MkHanXinCode automatic("hello", 0, 0, 0);
    QVERIFY(automatic.encode());
    QCOMPARE(matrixText(code), matrixText(automatic));

    code.SetVersion(84);
    QCOMPARE(code.GetVersion(), 84);
    code.SetVersion(85);
    QCOMPARE(code.GetVersion(), 84);
}

void tst_Mk2DCode::dotCodeIsReadFromModuleRows()
{
    // For "hello" the symbol is 19 by 12 modules, and 19 + 12 = 31 is odd, as checked below.
    MkDotCode code("hello", 7);
    QVERIFY(code.encode());
    // Module rows, not the dotted raster (which is twice as large).
    QCOMPARE(code.GetWidth(), 19);
    QCOMPARE(code.GetHeight(), 12);
    QCOMPARE(code.GetVersion(), 7); // the version plays no part

    // DotCode places dots on a checkerboard only, and its sides differ in parity.
    int dots = 0;
    for (int y = 0; y < code.GetHeight(); ++y) {
        for (int x = 0; x < code.GetWidth(); ++x) {
            if (code.GetMoudle(x, y)) {
                ++dots;
                QVERIFY2((x + y) % 2 == 0, qPrintable(QStringLiteral("dot at %1,%2").arg(x).arg(y)));
            }
        }
    }
    // More than 20 dots rules out a nearly empty symbol passing the checkerboard check.
    QVERIFY(dots > 20);
    QCOMPARE((code.GetWidth() + code.GetHeight()) % 2, 1);
    // Every edge of the symbol carries dots.
    bool top = false, bottom = false, left = false, right = false;
    for (int x = 0; x < code.GetWidth(); ++x) {
        top = top || code.GetMoudle(x, 0);
        bottom = bottom || code.GetMoudle(x, code.GetHeight() - 1);
    }
    for (int y = 0; y < code.GetHeight(); ++y) {
        left = left || code.GetMoudle(0, y);
        right = right || code.GetMoudle(code.GetWidth() - 1, y);
    }
    QVERIFY(top && bottom && left && right);
}

void tst_Mk2DCode::nonAsciiTextIsEncodedAsUtf8Bytes()
{
    // Length is counted in bytes: an embedded NUL byte is encoded too.
    const std::string withNul("ab\0cd", 5);
    MkQRCode nul(withNul, 0, -1, 1);
    QVERIFY(nul.encode());
    MkQRCode cut("ab", 0, -1, 1);
    QVERIFY(cut.encode());
    QVERIFY(matrixText(nul) != matrixText(cut));

    // The text converts to UTF-8: two Chinese characters at 3 bytes each, é at 2, and "Z540" with
    // two spaces at 6 make 14.
    const std::string utf8 = QStringLiteral(u"打标 Z540 é").toStdString();
    QCOMPARE(utf8.size(), size_t(14));
    MkDataMatrix code(utf8, 0);
    QVERIFY(code.encode());
    QVERIFY(code.GetWidth() > 0);
}

QTEST_GUILESS_MAIN(tst_Mk2DCode)
#include "tst_Mk2DCode.moc"
