// The log viewer: rows as files start and finish, columns shown on first use,
// copying rows as tab-separated text, Ctrl+A, many rows.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "DialogChild.h"
#include "dialogs/FormLogViewer.h"
#include "settings/FormLocation.h"
#include "support/TextInk.h"

namespace {

// Builds a record that has only a path, with no size, no valid properties and no digests, held in
// a shared pointer because the viewer keeps the same object that the test later changes and passes
// to UpdateFile.
THashFilePtr Record(const QString& name) { return std::make_shared<THashFile>(name); }

}  // namespace

class TestLogViewer : public QObject {
  Q_OBJECT

 private slots:
  // Walks one viewer through its whole life: captions before any row, three files added, two of
  // them updated, then text copied, selection, Ctrl+A and clearing, with each check relying on the
  // state the earlier steps left.
  void rowsFollowStartedAndFinishedFiles() {
    TFormLocation location;
    TFormLogViewer viewer(location);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Log Viewer"));
    QCOMPARE(Child<QTableView>(viewer, "ListView")->objectName(), QStringLiteral("ListView"));
    QVERIFY(Child<QToolButton>(viewer, "TB_CopyToClipboard") != nullptr);
    QVERIFY(!Child<QToolButton>(viewer, "TB_CopyToClipboard")->icon().isNull());
    QCOMPARE(Child<QToolButton>(viewer, "TB_CopyToClipboard")->text(), QStringLiteral("Copy to clipboard"));
    const QStringList captions = {QStringLiteral("#"), QStringLiteral("File"), QStringLiteral("Size")};
    // The first three columns are fixed, and the digest columns follow them at positions given by
    // TLogTableModel::DigestColumn.
    for (int c = 0; c < 3; ++c) QCOMPARE(viewer.Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]);
    // Every digest column is captioned with its type's name from the start but stays hidden until
    // some row gets a digest of that type.
    for (THashType t : EveryHashType()) {
      QCOMPARE(viewer.Model->headerData(TLogTableModel::DigestColumn(t), Qt::Horizontal, Qt::DisplayRole).toString(),
               HashTypeToName(t));
      QVERIFY(!viewer.DigestColumnVisible(t));
    }

    auto ok = Record(QStringLiteral("/data/abc.txt"));
    auto failed = Record(QStringLiteral("/data/locked.bin"));
    auto sha = Record(QStringLiteral("/data/sha.txt"));
    viewer.AddFile(ok);
    viewer.AddFile(failed);
    viewer.AddFile(sha);
    // LogIndex is zero-based and assigned in the order of AddFile, while the "#" cell is
    // one-based: index 0 prints as "1" in the row text below.
    QCOMPARE(ok->LogIndex, 0);
    QCOMPARE(sha->LogIndex, 2);
    // Rows reach the table in a batch.
    QTRY_COMPARE(viewer.Model->rowCount(), 3);

    ok->Properties.Size = 1234;
    ok->Properties.Valid = true;
    ok->Hashes.SetHash(htCRC32, QStringLiteral("352441C2"));
    ok->Hashes.SetHash(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // UpdateFile takes the record by reference and reads its current size and digests, so the
    // fields must be set before this call.
    viewer.UpdateFile(*ok);
    // A failed file keeps "#" and "File" only, even with properties read.
    failed->Properties.Size = 99;
    failed->Properties.Valid = true;
    // Only the SHA-1 digest is set here, which leaves sha's size and its CRC-32 and MD5 cells
    // empty.
    sha->Hashes.SetHash(htSHA1, QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    viewer.UpdateFile(*sha);
    // A type's column turns visible on the first update that carries a digest of it; SHA-256 never
    // gets one and stays hidden.
    QVERIFY(viewer.DigestColumnVisible(htCRC32));
    QVERIFY(viewer.DigestColumnVisible(htMD5));
    QVERIFY(viewer.DigestColumnVisible(htSHA1));
    QVERIFY(!viewer.DigestColumnVisible(htSHA256));

    // Each row holds "#", path and size (1234 shows as "1,234"), then one cell for each visible
    // digest column in the order CRC-32, MD5, SHA-1. Cells are tab-separated and every row ends in
    // CRLF. Empty cells keep their tabs: row 2 has four tabs after the path (size plus three
    // digests), and row 1 ends in a tab for its empty SHA-1 cell.
    const QString all = QStringLiteral(
        "1\t/data/abc.txt\t1,234\t352441C2\t900150983cd24fb0d6963f7d28e17f72\t\r\n"
        "2\t/data/locked.bin\t\t\t\t\r\n"
        "3\t/data/sha.txt\t\t\t\ta9993e364706816aba3e25717850c26c9cd0d89d\r\n");
    // With nothing selected, RowsAsText gives every row.
    QCOMPARE(viewer.RowsAsText(), all);
    Child<QToolButton>(viewer, "TB_CopyToClipboard")->click();
    QCOMPARE(QApplication::clipboard()->text(), all);
    // Only the right-alignment bit of the size cell is checked, so other alignment flags can be
    // set alongside it.
    QCOMPARE(viewer.Model->data(viewer.Model->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));

    // Selected rows only, in table order.
    Child<QTableView>(viewer, "ListView")->selectionModel()->select(viewer.Model->index(2, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Child<QTableView>(viewer, "ListView")->selectionModel()->select(viewer.Model->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // section() with CRLF as the separator picks rows 0 and 2 out of the full text, and each gets
    // back the CRLF that splitting removed.
    QCOMPARE(viewer.RowsAsText(), all.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n") +
                                      all.section(QStringLiteral("\r\n"), 2, 2) + QStringLiteral("\r\n"));

    // Ctrl+A selects every row.
    Child<QTableView>(viewer, "ListView")->clearSelection();
    // One row is selected first, so the count of 3 shows that Ctrl+A widened the selection. Only a
    // key release is sent, so the check passes only if the release by itself selects every row.
    Child<QTableView>(viewer, "ListView")->selectionModel()->select(viewer.Model->index(1, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyRelease(Child<QTableView>(viewer, "ListView"), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Child<QTableView>(viewer, "ListView")->selectionModel()->selectedRows().size(), 3);

    // Clearing empties the table, keeps the columns, and numbering starts again.
    viewer.ClearRows();
    QCOMPARE(viewer.Model->rowCount(), 0);
    QCOMPARE(viewer.RowsAsText(), QString());
    // Clearing removes rows but not columns, so the row text below still has the empty cells for
    // CRC-32, MD5 and SHA-1.
    QVERIFY(viewer.DigestColumnVisible(htSHA1));
    auto again = Record(QStringLiteral("/again"));
    viewer.AddFile(again);
    // The index restarts at 0 after ClearRows, so the new row prints as "1".
    QCOMPARE(again->LogIndex, 0);
    QCOMPARE(viewer.RowsAsText(), QStringLiteral("1\t/again\t\t\t\t\r\n"));
  }

  void manyRowsStayCheap() {
    TFormLocation location;
    TFormLogViewer viewer(location);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    std::vector<THashFilePtr> records;
    for (int i = 0; i < 100000; ++i) {
      records.push_back(Record(QStringLiteral("/folder/file%1.bin").arg(i)));
      records.back()->Hashes.SetHash(htMD5, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
      viewer.AddFile(records.back());
      viewer.UpdateFile(*records.back());
      // Events are handled every 5,000 records so batched rows reach the model while adding goes
      // on; QTRY_COMPARE then waits for the last batch.
      if (i % 5000 == 0) QCoreApplication::processEvents();
    }
    QTRY_COMPARE(viewer.Model->rowCount(), 100000);
    Child<QTableView>(viewer, "ListView")->scrollToBottom();
    QCoreApplication::processEvents();
    // RowText takes a zero-based row and gives no trailing CRLF. Its "#" is one more than the row
    // (99999 gives "100000"), the size cell is empty, and MD5 is the only digest column shown.
    QCOMPARE(viewer.RowText(99999), QStringLiteral("100000\t/folder/file99999.bin\t\td41d8cd98f00b204e9800998ecf8427e"));
  }

  // Cells read left to right in every window; each caption sits over the side its cells
  // keep: digests and paths at the side the window reads from, sizes at the other.
  void captionsSitOverTheirCells_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
  }
  void captionsSitOverTheirCells() {
    QFETCH(Qt::LayoutDirection, direction);
    // As start-up sets it for a right-to-left language, before any window exists.
    QGuiApplication::setLayoutDirection(direction);
    // Puts the direction back to left-to-right after each row of data, so that later tests and
    // windows start as usual.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    TFormLocation location;
    TFormLogViewer viewer(location);
    auto record = Record(QStringLiteral("/data/abc.txt"));
    record->Properties.Size = 1234;
    record->Properties.Valid = true;
    record->Hashes.SetHash(htMD5, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    viewer.AddFile(record);
    viewer.UpdateFile(*record);
    // Flush puts the batched row into the model at once, so the cell exists before it is sized and
    // drawn.
    viewer.Flush();
    const int md5 = TLogTableModel::DigestColumn(htMD5);
    // These widths leave each column far wider than its text, so a caption or cell text sits
    // clearly on one side of the column's middle.
    Child<QTableView>(viewer, "ListView")->setColumnWidth(TLogTableModel::ColumnFile, 400);
    Child<QTableView>(viewer, "ListView")->setColumnWidth(TLogTableModel::ColumnSize, 120);
    Child<QTableView>(viewer, "ListView")->setColumnWidth(md5, 700);
    viewer.resize(1400, 200);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QHeaderView* header = Child<QTableView>(viewer, "ListView")->horizontalHeader();
    const QImage captions = header->viewport()->grab().toImage();
    const QImage cells = Child<QTableView>(viewer, "ListView")->viewport()->grab().toImage();
    const struct {
      int Column;
      bool AtRight;
    } columns[] = {{TLogTableModel::ColumnFile, false}, {TLogTableModel::ColumnSize, true}, {md5, false}};
    for (const auto& c : columns) {
      const int left = header->sectionViewportPosition(c.Column);
      const int right = left + header->sectionSize(c.Column);
      const QRect cell = Child<QTableView>(viewer, "ListView")->visualRect(viewer.Model->index(0, c.Column));
      const double middle = (left + right) / 2.0;
      // A few pixels in from the column's edges, clear of the dividers.
      const double caption = InkCentre(captions, QRect(left + 4, 0, right - left - 8, captions.height()));
      const double text = InkCentre(cells, QRect(left + 4, cell.top(), right - left - 8, cell.height()));
      // A negative result from InkCentre is taken as no ink found in that area, which fails the
      // test and names the column.
      QVERIFY2(caption >= 0 && text >= 0, qPrintable(QString::number(c.Column)));
      // Right-to-left flips the expected side. For example, size expects the right side in a
      // left-to-right window and the left side in a right-to-left one, while file and MD5 do the
      // opposite.
      const bool atRight = c.AtRight != (direction == Qt::RightToLeft);
      QCOMPARE(caption > middle, atRight);
      QCOMPARE(text > middle, atRight);
    }
  }

  // A long path loses its middle, so that the file name stays in sight.
  void longPathsKeepTheirFileName() {
    TFormLocation location;
    TFormLogViewer viewer(location);
    const QTableView* table = Child<QTableView>(viewer, "ListView");
    // Middle elision is what keeps both the path's start and the file name at its end in sight.
    QCOMPARE(table->textElideMode(), Qt::ElideMiddle);
  }

  void rememberedLocationIsRestoredAndCaptured() {
    TFormLocation location;
    // The last four fields are x, y, width and height, and they match the geometry checked below.
    location.FromText(QStringLiteral("1,30,40,500,300"));
    TFormLogViewer viewer(location);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTRY_COMPARE(viewer.geometry(), QRect(30, 40, 500, 300));
    viewer.setGeometry(60, 70, 520, 310);
    // Hiding is what records the new geometry: after it, location is valid and its text holds the
    // geometry set just before.
    viewer.hide();
    QVERIFY(location.Valid);
    QCOMPARE(location.AsText(), QStringLiteral("1,60,70,520,310"));
  }
};

QTEST_MAIN(TestLogViewer)
#include "test_logviewer.moc"
