import type { Dictionary } from '../../deepMerge';

const common: Dictionary = {
  cancel: "Cancel",
  save: "Save",
  delete: "Delete",
  confirm: "Confirm",
  create: "Create",
  edit: "Edit",
  open: "Open",
  close: "Close",
  add: "Add",
  remove: "Remove",
  search: "Search",
  all: "All",
  yes: "Yes",
  no: "No",
  loading: "Loading...",
  noData: "No data yet",
  words: "words",
  wordsShort: "w",
  custom: "Custom",
  error: "Error",
  undo: "Undo",
  retry: "Retry",
  back: "Back",
  next: "Next",
  none: "None",
  on: "On",
  off: "Off",
  gotIt: "Got it",
};

export default common;
