// The phone sheet comes with the phone shell's module the first time a window
// switches to it; loading it again is free.
let loading: Promise<unknown> | null = null;

export function loadPhoneSheet(): Promise<unknown> {
  loading ??= import('./phone.css');
  return loading;
}
