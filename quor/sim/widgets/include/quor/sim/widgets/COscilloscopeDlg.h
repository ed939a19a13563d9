#pragma once
// The oscilloscope window: four channels traced over a 10 x 8 grid with their volts per division
// and positions, a shared time per division, scrolling, the grid, the cursor read-outs and trace
// dragging. The chip model owns it through ScopeWindow; Close and Cancel go to the owner view,
// which hides it.

#include <QDialog>
#include <array>

#include "quor/sim/ScopeDisplay.h"
#include "quor/sim/ScopeWindow.h"
#include "quor/sim/scope/ScopeModel.h"

class QCheckBox;
class QLabel;
class QScrollBar;
class QSpinBox;

namespace quor {

class CToggleBitmapButton;

class COscilloscopeDlg : public QDialog, public ScopeWindow {
  Q_OBJECT

 public:
  // With an owner view, Close and Cancel only emit closeRequested (the view connects it, queued,
  // and hides the window); without one they hide the window.
  explicit COscilloscopeDlg(bool hasOwnerView = false);
  ~COscilloscopeDlg() override;

  void disableScopeChannel(int channel) override;
  void enableScopeChannel(int channel) override;
  void addScopeSample(int channel, double value) override;
  void clearScopeTraces() override;
  void refreshScope() override;
  void setScopeTimeStep(double step) override;
  bool isVisible() const override { return QDialog::isVisible(); }
  void showRestored() override;
  void hide() override { QDialog::hide(); }

  const scope::ScopeModel& model() const { return model_; }
  const ScopeDisplay& display() const { return display_; }
  QWidget* displayArea() const { return area_; }

 signals:
  // 1 for Close, 2 for Cancel, Esc and the close box.
  void closeRequested(int code);

 public slots:
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Channel {
    CToggleBitmapButton* button = nullptr;
    QSpinBox* volts = nullptr;
    QLabel* label = nullptr;
    QSpinBox* position = nullptr;
    QLabel* shown = nullptr;
    QLabel* readout = nullptr;
  };

  void channelToggled(int channel);
  void applyChannelState(int channel);
  void enableChannelControls(int channel, bool on);
  void scrollTo(int position);
  // Renews every control from the model and redraws the picture.
  void renew();
  void mouseOnDisplay(QEvent* event);

  bool hasOwnerView_;
  scope::ScopeModel model_;
  ScopeDisplay display_{model_};
  std::array<Channel, scope::kScopeChannels> channels_{};
  QWidget* area_ = nullptr;
  QSpinBox* timeIndex_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QSpinBox* scrollSpin_ = nullptr;
  QScrollBar* slider_ = nullptr;
  QLabel* startText_ = nullptr;
  QLabel* endText_ = nullptr;
  QLabel* timeReadout_ = nullptr;
  QCheckBox* grid_ = nullptr;
  QCheckBox* cursor_ = nullptr;
  int grabbed_ = 0;
  int grabY_ = 0;
  int grabPosition_ = 0;
  bool renewing_ = false;
};

}  // namespace quor
