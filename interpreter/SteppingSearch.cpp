// The stepping questions' search: one QuestionSearch that each further trace continues, searched
// afresh only when the trace drops below the prefixes it readied. The search waits for a
// question: a trace stepped twice before one is asked is searched once.
#include "interpreter/SteppingSearch.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

/// The prefixes a search readies for a run of dropped events: they double for a long run, up to
/// a bound that keeps the states it holds few.
constexpr std::size_t kFirstWindow = 16;
constexpr std::size_t kLargestWindow = 1024;

std::size_t firstWindow(SteppingSearch::Heading heading) {
  return heading == SteppingSearch::Heading::Back ? kFirstWindow : 0;
}

std::size_t nextWindow(std::size_t window) {
  return std::clamp(2 * window, kFirstWindow, kLargestWindow);
}

}  // namespace

SteppingSearch::SteppingSearch(const ozm::ModelDeclaration& model, EventTrace trace,
                               Heading heading)
    // Nothing prints the steps of a stepping question.
    : m_instance(std::make_shared<const ModelInstance>(model, StepKeeping::SinceSynchronisation)),
      m_trace(std::move(trace)),
      m_window(firstWindow(heading)) {}

const ModelStates& SteppingSearch::states() {
  if (!m_search) {
    m_search.emplace(m_instance, m_trace, m_window);
    m_window = nextWindow(m_window);
  }
  // The events added since the last question, each continuing the search of the one before.
  for (std::size_t searched = m_search->trace().size(); searched < m_trace.size(); ++searched) {
    m_search->extend(m_trace[searched]);
  }
  if (atSearchedEnd()) return m_search->states();
  if (!m_prefixStates) m_prefixStates = m_search->prefixStates(m_trace.size());
  return *m_prefixStates;
}

void SteppingSearch::extend(TextId event) {
  // A trace that parts from the searched one before its end is searched afresh.
  if (m_search && m_trace.size() < m_search->trace().size()) m_search.reset();
  m_prefixStates.reset();
  m_trace.push_back(event);
}

void SteppingSearch::dropLast() {
  assert(!m_trace.empty() && "no event to drop");
  m_trace.pop_back();
  m_prefixStates.reset();
  if (m_search && m_trace.size() < m_search->lowest()) m_search.reset();
}

bool SteppingSearch::atSearchedEnd() const {
  return m_trace.size() == m_search->trace().size();
}
