// Times the hand evaluator over all 2,598,960 five-card hands of the deck against the same loop
// over the same hands with a stand-in that does not evaluate (it only takes the hand, which the
// compiler must then build in memory, and answers a number made from its first card), the
// repetitions of the two interleaved. Prints both medians, the evaluator's own cost (their
// difference) and their ratio, and how many hands fall in each rank (which the standard counts
// confirm).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/MedianReporter.h"
#include "game/GameStrings.h"
#include "game/HandEvaluation.h"

namespace {

constexpr int REPETITIONS = 9;
constexpr uint32_t HAND_COUNT = 2598960;

using HAND = CARD_ITEM[HAND_SIZE];

CARD_ITEM CardOf(uint32_t index) {
  CARD_ITEM card = {};
  card.m_bValue = static_cast<uint8_t>(index % CARD_VALUES);
  card.m_bSuit = static_cast<uint8_t>(index / CARD_VALUES);
  return card;
}

// The loop and the copying of the cards without an evaluation: out of line like the evaluator,
// and the hand escapes, so that every card is still stored before the call.
__attribute__((noinline)) uint8_t StandInEvaluate(const HAND& hand) {
  benchmark::DoNotOptimize(&hand);
  return static_cast<uint8_t>(hand[0].m_bValue % (STRING_JACKS_OR_BETTER + 1));
}

// Evaluates every hand once with evaluate; counts[rank] the hands of each rank.
template <typename EVALUATE>
uint32_t EvaluateAll(EVALUATE evaluate, uint32_t (&counts)[STRING_COUNT]) {
  HAND hand;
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
            counts[evaluate(hand)]++;
            hands++;
          }
        }
      }
    }
  }
  return hands;
}

uint32_t g_counts[STRING_COUNT];

template <typename EVALUATE>
void TimeAllHands(benchmark::State& state, EVALUATE evaluate, bool keep) {
  for (auto _ : state) {
    uint32_t counts[STRING_COUNT] = {};
    const uint32_t hands = EvaluateAll(evaluate, counts);
    benchmark::DoNotOptimize(counts);
    if (hands != HAND_COUNT) {
      state.SkipWithError("not every hand was evaluated");
      break;
    }
    for (uint32_t i = 0; keep && i < STRING_COUNT; i++) g_counts[i] = counts[i];
  }
  state.counters["hands"] = HAND_COUNT;
}

void BM_AllHands(benchmark::State& state) { TimeAllHands(state, EvaluateHand, true); }
void BM_AllHandsStandIn(benchmark::State& state) { TimeAllHands(state, StandInEvaluate, false); }

BENCHMARK(BM_AllHands)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllHandsStandIn)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the run's figures; false when one of the two benchmarks failed or has no median.
bool PrintFigures(const CMedianReporter& reporter) {
  double real = 0.0;
  double standIn = 0.0;
  bool good = true;
  for (const char* name : {"BM_AllHands", "BM_AllHandsStandIn"})
    good = reporter.ReportFailure(name, "no median") && good;
  const double perHand = 1.0e6 / HAND_COUNT;
  const bool evaluated = reporter.GoodMedian("BM_AllHands", &real);
  if (evaluated) {
    printf("median of all %u hands, evaluated: %9.3f ms (%.1f ns a hand)\n", HAND_COUNT, real,
           real * perHand);
    for (uint8_t rank = STRING_NOTHING; rank <= STRING_JACKS_OR_BETTER; rank++) {
      std::string name = g_tabString_en[rank];
      for (char& c : name) c = c == '\n' ? ' ' : c;
      printf("%8u %s\n", g_counts[rank], name.c_str());
    }
  }
  if (reporter.GoodMedian("BM_AllHandsStandIn", &standIn))
    printf("median of all %u hands, stand-in:  %9.3f ms (%.1f ns a hand)\n", HAND_COUNT, standIn,
           standIn * perHand);
  if (evaluated && standIn > 0.0) {
    printf("the evaluator's own cost:          %9.3f ms (%.1f ns a hand)\n", real - standIn,
           (real - standIn) * perHand);
    printf("ratio (evaluated / stand-in): %.2f\n", real / standIn);
  }
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  CMedianReporter reporter;
  reporter.RunInterleaved(argc, argv, REPETITIONS);
  const bool good = PrintFigures(reporter);
  benchmark::Shutdown();
  return good ? 0 : 1;
}
