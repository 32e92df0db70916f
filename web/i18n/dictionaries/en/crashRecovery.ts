import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "Recovered unsaved changes",
  detected: "Quillstead detected an interrupted save from",
  preserved: "Your data has been preserved.",
  recovering: "Recovering…",
  keep: "Keep",
  viewDetails: "View details",
  discard: "Discard",
  affectedDomains: "Affected domains",
  saveInterruptedHint: "The last save did not finish cleanly. Your writing is still here — choose Keep to finish recovering, or View details if you need more info.",
  technicalError: "Technical details",
  none: "none",
  back: "Back",
  confirmDiscard: "This will permanently discard the recovered data. This cannot be undone.",
  yesDiscard: "Yes, discard",
  cancel: "Cancel",
};

export default crashRecovery;
