/*
 * Checks which fields of the calculation record survive reset, and which message box shows its
 * capacitor values. The first test gives each field it looks at a value other than zero or empty,
 * so what it reads afterwards shows what reset did. The second reads the box back from a recording
 * sink.
 */
#include <gtest/gtest.h>

#include "platform/testing/recordingMessageSink.h"
#include "transferDataImpl.h"

namespace ravelin {
namespace {

TEST(RavelinTransferData, ResetKeepsLimitsNamesCellAndClock) {
  TransferDataImpl record;
  record.setFunctionName("macro_G1");
  record.setLibraryName("Gain");
  record.setCell(2, 3);
  record.setClock(250000.0);
  record.setParameterCount(2);
  record.setParameter(0, 1.5);
  record.setRangeText(0, "0.004 to 20");
  record.setLimitText(0, "0.004 to 20");
  record.setValueText(0, "1.500");
  record.setAdjusted(0);
  record.setResultCount(1);
  record.setResultLine(0, "line");
  record.setCA(7);
  record.setCI(9);
  record.setFunctionFound();
  record.setCapacitorsValid();

  record.reset();

  EXPECT_EQ(record.getFunctionFound(), 0);
  EXPECT_EQ(record.getCapacitorsValid(), 0);
  EXPECT_EQ(record.getCA(), 0);
  EXPECT_EQ(record.getCI(), 0);
  EXPECT_EQ(record.getParameterCount(), 0);
  EXPECT_EQ(record.getResultCount(), 0);
  // Slot 0 is read although both counts are now 0, so the getters have to answer for slots beyond
  // the count.
  EXPECT_EQ(record.getParameter(0), 0.0);
  EXPECT_EQ(record.getAdjusted(0), 0);
  EXPECT_STREQ(record.getRangeText(0), "");
  EXPECT_STREQ(record.getValueText(0), "");
  EXPECT_STREQ(record.getResultLine(0), "");

  // The limit text was set to the same words as the range text, yet only the range text is
  // cleared.
  EXPECT_STREQ(record.getLimitText(0), "0.004 to 20");
  EXPECT_STREQ(record.getFunctionName(), "macro_G1");
  EXPECT_STREQ(record.getLibraryName(), "Gain");
  EXPECT_EQ(record.getCellX(), 2);
  EXPECT_EQ(record.getCellY(), 3);
  EXPECT_EQ(record.getClock(), 250000.0);
}

TEST(RavelinTransferData, ShowCapacitorValuesTellsTheMainWindow) {
  platform::testing::ScopedRecordingSink sink{platform::AnswerOk};
  TransferDataImpl record;
  record.setCell(2, 3);
  // Five different capacitor values make a swapped line in the box visible.
  record.setCA(1);
  record.setCB(2);
  record.setCC(3);
  record.setCD(4);
  record.setCI(255);
  record.showCapacitorValues();
  ASSERT_EQ(sink.shown().size(), 1u);
  const platform::MessageBox& box = sink.shown()[0];
  EXPECT_EQ(box.owner, platform::MessageOwner::mainWindow());
  EXPECT_EQ(box.caption, "Capacitor values");
  EXPECT_EQ(box.text, "Cell(2,3)\r\nCA = 1\r\nCB = 2\r\nCC = 3\r\nCD = 4\r\nCI = 255");
  EXPECT_EQ(box.icon, platform::MessageIcon::None);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
}

}  // namespace
}  // namespace ravelin
