// The automatic update check is started after `ready`; the update flow
// registers itself here when its module loads, so the bootstrap does not
// depend on it.
type UpdateCheck = () => void;

let registered: UpdateCheck | null = null;

export function registerAutoUpdateCheck(check: UpdateCheck | null): void {
  registered = check;
}

export function startAutoUpdateCheck(): void {
  registered?.();
}
