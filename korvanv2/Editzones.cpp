/*
 * Builds a grid dialog for zones 0 to 50, with Zone, Name, Tag and Active columns. FormShow
 * decides from the image's radio size whether a zone table exists, then LoadZones fills every row.
 * Zone 0 is made up and read-only; zones 1 to 50 come from the image, or show as erased and locked
 * when there is no table. The delegate records each cell the user edits in the shared edits
 * tracker. Ok writes back only those marked cells, into records read fresh from the image, so
 * fields the user left alone keep their bytes.
 */
#include "Editzones.h"

#include "Chdata.h"
#include "Controls.h"
#include "Eeprom.h"
#include "Mask_edit.h"
#include "String_grid.h"
#include "Zones.h"

#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmEditZones* frmEditZones = nullptr;

namespace {
constexpr int ZONE_ROWS = 51; // zone 0, then zones 1..50
enum Column { ZoneColumn, NameColumn, TagColumn, ActiveColumn };

// A cell takes as many characters as its field keeps; only the first of Active counts.
QString cellMask(int column) {
    // The array is indexed by Column. The Zone column gets an empty mask, Name gets
    // ZONE_NAME_LENGTH characters, Tag gets ZONE_TAG_LENGTH and Active gets one.
    const int lengths[] = {0, ZONE_NAME_LENGTH, ZONE_TAG_LENGTH, 1};
    return QString(lengths[column], QLatin1Char('C'));
}
} // namespace

TfrmEditZones::TfrmEditZones(QWidget* parent) : Form(parent, mrCancel) {
    setWindowTitle(QStringLiteral("Edit Zones"));
    StringGridZones = new QTableWidget(this);
    btnOk = forms::button(QStringLiteral("OK"), this);
    btnCancel = forms::button(QStringLiteral("Cancel"), this);
    forms::onClick(btnOk, this, &TfrmEditZones::btnOkClick);
    forms::onClick(btnCancel, this, [this] { done(mrCancel); });
    const int width = grid::Setup(StringGridZones,
                                  {{"Zone", 40},
                                   {"Name", 100, grid::AnyText(ZONE_NAME_LENGTH)},
                                   {"Tag", 40, grid::AnyText(2)},
                                   {"Active", 60}},
                                  18, true);
    grid::FitSize(StringGridZones, width, 20);
    // When the delegate finishes an edit it marks that row and column in edits. btnOkClick later
    // reads those marks through edits.changed.
    StringGridZones->setItemDelegate(new MaskEditDelegate(
        this, [](int, int column) { return cellMask(column); }, [](int) { return QString(); },
        [this](int row, int column) { edits.mark(StringGridZones, row, column); }));
    edits.watch(StringGridZones);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGridZones);
    layout->addLayout(controls::buttonRow(btnOk, btnCancel));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmEditZones::FormShow() {
    // This is worked out again on every show, so the grid follows whichever image is loaded at
    // that moment.
    ZonesHeld = chlayout::HoldsExtras(eeprom.RadioSize());
    StringGridZones->setRowCount(ZONE_ROWS);
    LoadZones();
}

// A radio of 8 KiB has no zone table: its zones show erased, as such a radio leaves them, and
// cannot be edited.
void TfrmEditZones::LoadZones() {
    static const uint8_t erased[ZONE_ENTRY_SIZE] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ZoneRecord zone;
    for (int z = 0; z < ZONE_ROWS; ++z) {
        // Zone 0 is filled in here rather than read from the image, and the loop in btnOkClick
        // never writes it back.
        if (z == 0) {
            ZoneSetName(zone, QStringLiteral("ZONE 0"));
            ZoneSetTag(zone, QStringLiteral("00"));
            ZoneSetActive(zone, true);
        } else if (ZonesHeld) {
            ZoneRead(zone, eeprom.data, ZoneOffset(z));
        } else {
            ZoneRead(zone, erased, 0);
        }
        grid::SetRow(StringGridZones, z,
                     {QString::number(z), ZoneGetName(zone), ZoneGetTag(zone),
                      ZoneIsActive(zone) ? QStringLiteral("Y") : QStringLiteral("N")});
        // The zone number cell keeps only ItemIsEnabled, so it can be neither edited nor selected.
        StringGridZones->item(z, ZoneColumn)->setFlags(Qt::ItemIsEnabled);
        for (int column = NameColumn; column <= ActiveColumn; ++column) {
            QTableWidgetItem* item = StringGridZones->item(z, column);
            // The editable flag is set or cleared on every load, so the cells are writable only
            // while the image holds a zone table.
            item->setFlags(ZonesHeld ? item->flags() | Qt::ItemIsEditable
                                     : item->flags() & ~Qt::ItemIsEditable);
        }
    }
    // The tracker is cleared after the grid is filled, so the loaded text does not count as typing
    // when Ok is pressed.
    edits.clear();
}

// The zone 0 row is never stored; of the others only the cells the user typed in, as they
// show. Active sets the "inactive" bit alone.
void TfrmEditZones::btnOkClick() {
    // When ZonesHeld is false the loop never runs, but the dialog still ends with mrOk.
    for (int z = 1; ZonesHeld && z < ZONE_ROWS; ++z) {
        ZoneRecord zone;
        // Each record starts from what the image stores, so the fields nobody typed in are written
        // back unchanged.
        ZoneRead(zone, eeprom.data, ZoneOffset(z));
        const auto typed = [this, z](int column) {
            return edits.changed(StringGridZones, z, column);
        };
        if (typed(NameColumn))
            ZoneSetName(zone, grid::Cell(StringGridZones, z, NameColumn));
        if (typed(TagColumn))
            ZoneSetTag(zone, grid::Cell(StringGridZones, z, TagColumn));
        if (typed(ActiveColumn))
            ZoneSetActive(zone, grid::Cell(StringGridZones, z, ActiveColumn).startsWith('Y'));
        ZoneWrite(zone, eeprom.data, ZoneOffset(z));
    }
    done(mrOk);
}
