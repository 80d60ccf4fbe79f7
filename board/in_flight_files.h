// The names of the two files quorl keeps beside QUORL.STA for a run's
// changes in flight: the pending record (its form: recorder/pending_record.h)
// and the queue's flag (recorder/use_queue.h). The names live here, below
// the recorder, so that every program's check of the outputs keeps them
// (history/kept_files.h).
#ifndef QUORL_BOARD_IN_FLIGHT_FILES_H_
#define QUORL_BOARD_IN_FLIGHT_FILES_H_

namespace quorl {

inline constexpr char kPendingFile[] = "QUORL.PEN";
inline constexpr char kQueueFlagFile[] = "QUORL.QUE";

}  // namespace quorl

#endif  // QUORL_BOARD_IN_FLIGHT_FILES_H_
