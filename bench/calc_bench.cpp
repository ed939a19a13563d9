// The calculator against muparser on the same ten formulas: each parsed once, then evaluated
// 200,000 times with its variables changing, the two interleaved formula by formula over several
// rounds. Prints ns per evaluation of each (best round), the ratio, and the geometric mean.
// The calculator is reached as the designer reaches it: libravelin.so through its exports.

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ravelin/calculatorInterface.h"
#include "ravelin/ravelin.h"
#include "ravelinLibrary.h"

namespace {

constexpr int Evaluations = 200000;
constexpr int Rounds = 7;

struct Formula {
  const char* name;
  const char* ours;
  const char* peer;
};

// The calculator's ^ drops the base's sign and its / binds tighter than *: the texts are chosen
// (positive bases, even powers) so that both compute the same.
const Formula Formulas[] = {
    {"cubic", "3*x^3+2*x^2-5*x+7", "3*x^3+2*x^2-5*x+7"},
    {"horner", "((x+1)*x-2)*x+3", "((x+1)*x-2)*x+3"},
    {"squares", "x^2+y^2+z^2", "x^2+y^2+z^2"},
    {"sin cos exp", "SIN(x)*COS(y)+EXP(z)", "sin(x)*cos(y)+exp(z)"},
    {"hypot", "SQRT(x*x+y*y)/(1+z)", "sqrt(x*x+y*y)/(1+z)"},
    {"gauss", "EXP(-x*x/2)/SQRT(2*PI)", "exp(-x*x/2)/sqrt(2*_pi)"},
    {"nested", "((((x+1)*(y+2))-((z+3)*(x-4)))/((y+5)*(z+6)))",
     "((((x+1)*(y+2))-((z+3)*(x-4)))/((y+5)*(z+6)))"},
    {"pythagoras", "SIN(x)^2+COS(x)^2", "sin(x)^2+cos(x)^2"},
    {"log tanh", "LOG(x+y)*x-TANH(z)", "ln(x+y)*x-tanh(z)"},
    {"mixed", "2*x*y+3*y*z-4*x*z+5*(x+y+z)/(1+x*y*z)", "2*x*y+3*y*z-4*x*z+5*(x+y+z)/(1+x*y*z)"},
};

struct Variables {
  double x = 0, y = 0, z = 0;
  void set(int i) {
    x = 0.5 + i * 1e-6;
    y = 1.25 - i * 2e-7;
    z = 0.75 + i * 3e-7;
  }
};

template <class Evaluate>
double nanosecondsPerEvaluation(Variables& v, double& sum, Evaluate evaluate) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Evaluations; ++i) {
    v.set(i);
    sum += evaluate();
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count() / Evaluations;
}

}  // namespace

int main() {
  auto create = reinterpret_cast<CreateQJCalculatorFunction>(
      ravelin::tools::ravelinSymbol("_Create_QJCalculator"));
  I_QJCalculator* calculator = create();
  Variables v;
  calculator->define(calculator->variable(&v.x, "x"), "x");
  calculator->define(calculator->variable(&v.y, "y"), "y");
  calculator->define(calculator->variable(&v.z, "z"), "z");

  const std::size_t count = std::size(Formulas);
  std::vector<I_ExpressionNode*> ours(count);
  std::vector<mu::Parser> peers(count);
  for (std::size_t f = 0; f < count; ++f) {
    ours[f] = calculator->parse(Formulas[f].ours, nullptr);
    if (ours[f] == nullptr) {
      std::fprintf(stderr, "calc_bench: \"%s\" does not parse\n", Formulas[f].ours);
      return 1;
    }
    peers[f].DefineVar("x", &v.x);
    peers[f].DefineVar("y", &v.y);
    peers[f].DefineVar("z", &v.z);
    peers[f].SetExpr(Formulas[f].peer);
  }

  std::vector<double> bestOurs(count, 1e300);
  std::vector<double> bestPeer(count, 1e300);
  std::vector<double> sumOurs(count);
  std::vector<double> sumPeer(count);
  for (int round = 0; round < Rounds; ++round) {
    for (std::size_t f = 0; f < count; ++f) {
      double s = 0;
      bestOurs[f] = std::min(bestOurs[f],
                             nanosecondsPerEvaluation(v, s, [&] { return ours[f]->evaluate(); }));
      sumOurs[f] = s;
      s = 0;
      bestPeer[f] =
          std::min(bestPeer[f], nanosecondsPerEvaluation(v, s, [&] { return peers[f].Eval(); }));
      sumPeer[f] = s;
    }
  }

  std::printf("%-12s %12s %12s %7s  %s\n", "formula", "ravelin ns", "muparser ns", "ratio",
              "sums agree");
  double logSum = 0;
  double worst = 0;
  for (std::size_t f = 0; f < count; ++f) {
    const double ratio = bestOurs[f] / bestPeer[f];
    logSum += std::log(ratio);
    worst = std::max(worst, ratio);
    const bool agree = std::fabs(sumOurs[f] - sumPeer[f]) <= 1e-9 * std::fabs(sumPeer[f]) + 1e-9;
    std::printf("%-12s %12.2f %12.2f %7.2f  %s\n", Formulas[f].name, bestOurs[f], bestPeer[f],
                ratio, agree ? "yes" : "NO");
  }
  std::printf("geometric mean ratio %.2f, worst %.2f (targets: <= 2, no formula above 3)\n",
              std::exp(logSum / static_cast<double>(count)), worst);

  for (I_ExpressionNode* node : ours) node->release();
  calculator->release();
  return 0;
}
