// Times the hand evaluator over all 2,598,960 five-card hands of the deck, and prints the
// median and how many hands fall in each rank (which the standard counts confirm).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "game/GameStrings.h"
#include "game/HandEvaluation.h"

namespace {

constexpr int REPETITIONS = 9;
constexpr uint32_t HAND_COUNT = 2598960;

CARD_ITEM CardOf(uint32_t index) {
  CARD_ITEM card = {};
  card.m_bValue = static_cast<uint8_t>(index % CARD_VALUES);
  card.m_bSuit = static_cast<uint8_t>(index / CARD_VALUES);
  return card;
}

// Evaluates every hand once; counts[rank] the hands of each rank.
uint32_t EvaluateAll(uint32_t (&counts)[STRING_COUNT]) {
  CARD_ITEM hand[HAND_SIZE];
  uint32_t hands = 0;
  for (uint32_t a = 0; a < DECK_SIZE; a++) {
    hand[0] = CardOf(a);
    for (uint32_t b = a + 1; b < DECK_SIZE; b++) {
      hand[1] = CardOf(b);
      for (uint32_t c = b + 1; c < DECK_SIZE; c++) {
        hand[2] = CardOf(c);
        for (uint32_t d = c + 1; d < DECK_SIZE; d++) {
          hand[3] = CardOf(d);
          for (uint32_t e = d + 1; e < DECK_SIZE; e++) {
            hand[4] = CardOf(e);
            counts[EvaluateHand(hand)]++;
            hands++;
          }
        }
      }
    }
  }
  return hands;
}

uint32_t g_counts[STRING_COUNT];

void BM_AllHands(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t counts[STRING_COUNT] = {};
    const uint32_t hands = EvaluateAll(counts);
    benchmark::DoNotOptimize(hands);
    if (hands != HAND_COUNT) state.SkipWithError("not every hand was evaluated");
    for (uint32_t i = 0; i < STRING_COUNT; i++) g_counts[i] = counts[i];
  }
  state.counters["hands"] = HAND_COUNT;
}

BENCHMARK(BM_AllHands)->Unit(benchmark::kMillisecond)->Repetitions(REPETITIONS)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunBenchmarks(&argc, argv);
  const double median = reporter.Median("BM_AllHands");
  printf("median of all %u hands: %.3f ms (%.1f ns a hand)\n", HAND_COUNT, median,
         median * 1.0e6 / HAND_COUNT);
  for (uint8_t rank = STRING_NOTHING; rank <= STRING_JACKS_OR_BETTER; rank++) {
    std::string name = g_tabString_en[rank];
    for (char& c : name) c = c == '\n' ? ' ' : c;
    printf("%8u %s\n", g_counts[rank], name.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
