import { useAppStore } from '../../shell/store';
import { BottomSheet, Icon } from '../../ui/kit';
import { useMobileText } from './useMobileText';

/** The alerts sheet; opening it marks every notification read. */
export function NotificationsSheet({ open, onClose }: { open: boolean; onClose: () => void }) {
  const m = useMobileText();
  const notifications = useAppStore((s) => s.notifications);
  return (
    <BottomSheet open={open} onClose={onClose} title={m('notifications')}>
      {notifications.length === 0 ? (
        <p className="qs-mob-empty">{m('noAlerts')}</p>
      ) : (
        <ul className="qs-mob-list">
          {notifications.map((n) => (
            <li key={n.id} className="qs-mob-row" style={{ opacity: n.read ? 0.55 : 1 }}>
              <Icon name="bell" size={16} c="var(--qs-gold2)" />
              <span>{n.text}</span>
            </li>
          ))}
        </ul>
      )}
    </BottomSheet>
  );
}

export function openAlerts(setOpen: (open: boolean) => void): void {
  setOpen(true);
  useAppStore.getState().markAllNotificationsRead();
}
