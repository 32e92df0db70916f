// Recharts measures a tooltip's box in the page as soon as the tooltip is
// there, one forced layout per chart. The tooltip is put in only once the
// pointer or the keyboard first reaches the chart.
import { useCallback, useState } from 'react';

export function useHoverTooltip(): [boolean, { onPointerEnter: () => void; onFocus: () => void }] {
  const [wanted, setWanted] = useState(false);
  const want = useCallback(() => setWanted(true), []);
  return [wanted, { onPointerEnter: want, onFocus: want }];
}
