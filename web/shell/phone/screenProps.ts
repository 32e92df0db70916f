import type { ScreenId } from './tabs';

/** What the shell gives every phone screen. */
export interface PhoneScreenProps {
  go: (screen: ScreenId) => void;
  toast: (text: string) => void;
}
