// Cost of a falling piece's look-ahead ray and of the pointer's point test on a full 9 × 9 board.
#include <array>

#include <benchmark/benchmark.h>

#include "platform/circle_collider2d.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/layers.h"
#include "platform/physics2d.h"

using namespace Brisvale::Platform;

namespace {

// Times two physics queries against one shared layout. Board creates 81 circle pieces on the
// "Item" layer and runs a frame, all before the timed loops start. Each loop then moves its query
// from cell to cell with the mask Board computed, so the result is not the cost of one favourable
// spot.
constexpr int kColumns = 9;
constexpr int kRows = 9;
constexpr float kSquare = 1.2f;

class Board {
public:
    Board() {
        int item = Layers::Get("Item");
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                GameObject* piece = GameObject::Create("piece");
                piece->layer = item;
                piece->transform().SetPosition({col * kSquare, -row * kSquare, 0});
                piece->transform().SetLocalScale({0.42f, 0.42f, 1});
                piece->AddComponent<CircleCollider2D>()->SetRadius(1.2f);
            }
        }
        driver.RunFrame();
    }

    // Being a member, the driver exists before the constructor body creates the first piece.
    HeadlessDriver driver;
    int mask = LayerMask::GetMask("Item");
};

void BM_FallingLookAhead(benchmark::State& state) {
    Board board;
    std::array<RaycastHit2D, 2> hits;
    int col = 0;
    for (auto _ : state) {
        // Starts 0.5 above the centre of row 4: y = -4.8 + 0.5 = -4.3. With a length of 0.8 the
        // ray ends at -5.1, past that centre but 0.9 short of row 5's at -6.0.
        Vector2 origin{col * kSquare, -4 * kSquare + 0.5f};
        benchmark::DoNotOptimize(Physics2D::RaycastNonAlloc(origin, {0, -1}, hits, 0.8f, board.mask));
        col = (col + 1) % kColumns;
    }
}

void BM_PointerPointTest(benchmark::State& state) {
    Board board;
    int cell = 0;
    for (auto _ : state) {
        // The point sits 0.1 right of and below a piece's centre; cell 40 is column 4, row 4,
        // giving (4.9, -4.9).
        Vector2 point{(cell % kColumns) * kSquare + 0.1f, -(cell / kColumns) * kSquare - 0.1f};
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(point, board.mask));
        cell = (cell + 1) % (kColumns * kRows);
    }
}

}  // namespace

BENCHMARK(BM_FallingLookAhead)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PointerPointTest)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);
