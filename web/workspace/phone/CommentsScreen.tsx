// The comments tab: the desktop comments overview in its compact form.
import './screens.css';
import { ScreenHeader } from '../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../shell/phone/screenProps';
import { CommentsOverview } from '../comments/CommentsOverview';
import { useI18n } from '../../i18n';

export default function CommentsScreen(_: PhoneScreenProps) {
  const { t } = useI18n();
  return (
    <>
      <ScreenHeader title={t('topbar.comments')} serif={false} />
      <div className="qs-scroll" style={{ flex: 1, minHeight: 0 }}>
        <CommentsOverview compact />
      </div>
    </>
  );
}
