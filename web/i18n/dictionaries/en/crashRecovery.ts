import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "An earlier save did not finish",
  detected: "Quillstead detected an interrupted save from",
  preserved: "Changes made shortly before then may not have been stored.",
  recovering: "Recovering…",
  keep: "Keep",
  viewDetails: "View details",
  discard: "Discard",
  affectedDomains: "Affected domains",
  saveInterruptedHint: "Keep writes the data loaded at this start back to storage for the affected parts, so they are complete again. It cannot bring back changes that failed to save. Discard only dismisses this notice; your stored data stays as it is.",
  technicalError: "Technical details",
  none: "none",
  back: "Back",
  confirmDiscard: "Dismiss this notice? Your stored data stays as it is, and Keep will not be offered again.",
  yesDiscard: "Yes, discard",
  cancel: "Cancel",
};

export default crashRecovery;
