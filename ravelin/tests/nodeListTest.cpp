// The node list's cursor rules.

#include <gtest/gtest.h>

#include <string>

#include "calc/leafNodes.h"
#include "calc/nodeList.h"

namespace ravelin::calc {
namespace {

class RavelinNodeList : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c"}) {
      auto node = make<ConstantNode>(0.0, name);
      nodes_.push_back(node.get());
      list_.append(node.detach());
    }
  }
  void TearDown() override {
    list_.clear();
    EXPECT_EQ(liveObjects(), 0);
  }

  // The name of a returned node, releasing it; "-" for none.
  static std::string take(I_ExpressionNode* node) {
    if (node == nullptr) return "-";
    std::string name = node->getName();
    node->release();
    return name;
  }

  NodeList list_;
  std::vector<I_ExpressionNode*> nodes_;
};

TEST_F(RavelinNodeList, WalksBothWaysAndStopsAtTheEnds) {
  EXPECT_EQ(list_.count(), 3);
  EXPECT_EQ(take(list_.first()), "a");
  EXPECT_EQ(take(list_.next()), "b");
  EXPECT_EQ(take(list_.next()), "c");
  EXPECT_EQ(take(list_.next()), "-");
  EXPECT_EQ(take(list_.next()), "-");
  EXPECT_EQ(take(list_.current()), "-");
  EXPECT_EQ(take(list_.last()), "c");
  EXPECT_EQ(take(list_.previous()), "b");
  EXPECT_EQ(take(list_.current()), "b");
}

TEST_F(RavelinNodeList, RemoveCurrentStepsBack) {
  list_.first()->release();
  list_.next()->release();
  EXPECT_EQ(list_.removeCurrent(), 1);  // b
  EXPECT_EQ(take(list_.current()), "a");
  EXPECT_EQ(take(list_.next()), "c");
  EXPECT_EQ(list_.count(), 2);
}

TEST_F(RavelinNodeList, RemoveCurrentOnTheFirstLeavesNoCursor) {
  list_.first()->release();
  EXPECT_EQ(list_.removeCurrent(), 1);
  EXPECT_EQ(take(list_.next()), "-");
  EXPECT_EQ(list_.removeCurrent(), 0);
  EXPECT_EQ(take(list_.first()), "b");
}

TEST_F(RavelinNodeList, RemoveMovesTheCursorOnlyOffItsOwnElement) {
  list_.last()->release();  // cursor on c
  EXPECT_EQ(list_.remove(nodes_[0]), 1);
  EXPECT_EQ(take(list_.current()), "c");
  EXPECT_EQ(list_.remove(nodes_[2]), 1);
  EXPECT_EQ(take(list_.current()), "b");
  EXPECT_EQ(list_.remove(nodes_[2]), 0);
  EXPECT_EQ(list_.remove(nullptr), 0);
  EXPECT_EQ(list_.count(), 1);
}

TEST_F(RavelinNodeList, RemoveTakesOnlyTheFirstElementHoldingTheNode) {
  nodes_[1]->addRef();
  list_.append(nodes_[1]);
  EXPECT_EQ(list_.count(), 4);
  EXPECT_EQ(list_.remove(nodes_[1]), 1);
  std::string names;
  for (I_ExpressionNode* n = list_.first(); n != nullptr; n = list_.next()) names += take(n);
  EXPECT_EQ(names, "acb");
}

TEST_F(RavelinNodeList, InsertReplaceAndClear) {
  list_.insertFirst(make<ConstantNode>(0.0, "z").detach());
  EXPECT_EQ(take(list_.current()), "-");  // the cursor is not moved
  EXPECT_EQ(take(list_.first()), "z");
  list_.replaceCurrent(make<ConstantNode>(0.0, "y").detach());
  EXPECT_EQ(take(list_.current()), "y");
  list_.clear();
  EXPECT_EQ(list_.count(), 0);
  EXPECT_EQ(take(list_.first()), "-");
  list_.replaceCurrent(make<ConstantNode>(0.0, "lost").detach());  // no cursor: released
  EXPECT_EQ(list_.count(), 0);
}

TEST(RavelinNamedObjectList, HoldsAnyCountedObject) {
  {
    NamedObjectList list;
    auto definitions = make<DefinitionList>();
    definitions->setName("defs");
    list.append(definitions.share().detach());
    NamedObject* first = list.first();
    EXPECT_EQ(first, definitions.get());
    EXPECT_STREQ(first->getName(), "defs");
    first->release();
  }
  EXPECT_EQ(liveObjects(), 0);
}

}  // namespace
}  // namespace ravelin::calc
